// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pointer from a screen cast's cursor data, put on the desktop: streams that show the whole
// desktop or one monitor, with as many, more or fewer pixels than the desktop gives them, over
// screens at several scales.

#include "logic/StreamPointer.h"

#include <QTest>

using namespace loupe;

Q_DECLARE_METATYPE(QList<loupe::DesktopScreen>)

namespace {

const QList<DesktopScreen> OneScreen{{QRect(0, 0, 1024, 768), 1}};
// A monitor left of the primary one, the desktop starting at a negative x.
const QList<DesktopScreen> LeftAndRight{{QRect(-1024, 0, 1024, 768), 1}, {QRect(0, 0, 1024, 768), 1}};
// A 1920 x 1080 monitor at scale 2, and one at 1.5 beside it: Qt keeps each screen's corner where
// the device has it and halves (or divides by 1.5) only from there.
const QList<DesktopScreen> Scaled{{QRect(0, 0, 960, 540), 2}, {QRect(1920, 0, 1280, 720), 1.5}};
// Two screens with a gap between them that the recorded area spans.
const QList<DesktopScreen> Apart{{QRect(0, 0, 100, 100), 1}, {QRect(200, 0, 100, 100), 1}};

} // namespace

class TestStreamPointer : public QObject {
    Q_OBJECT
private slots:
    void onTheDesktop_data();
    void onTheDesktop();
};

void TestStreamPointer::onTheDesktop_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QList<DesktopScreen>>("screens");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QPoint>("logical");
    QTest::addColumn<QPoint>("device");

    const QRect desk(0, 0, 1024, 768);
    // clang-format off
    QTest::newRow("one screen, pixel for pixel") << QPoint(100, 200) << QSize(1024, 768) << desk << OneScreen
                                                 << true << QPoint(100, 200) << QPoint(100, 200);
    QTest::newRow("first pixel") << QPoint(0, 0) << QSize(1024, 768) << desk << OneScreen << true << QPoint(0, 0)
                                 << QPoint(0, 0);
    QTest::newRow("last pixel") << QPoint(1023, 767) << QSize(1024, 768) << desk << OneScreen << true
                                << QPoint(1023, 767) << QPoint(1023, 767);
    QTest::newRow("stream from a negative corner")
        << QPoint(10, 5) << QSize(2048, 768) << QRect(-1024, 0, 2048, 768) << LeftAndRight << true
        << QPoint(-1014, 5) << QPoint(-1014, 5);
    QTest::newRow("second monitor of the desktop's stream")
        << QPoint(1034, 700) << QSize(2048, 768) << QRect(-1024, 0, 2048, 768) << LeftAndRight << true
        << QPoint(10, 700) << QPoint(10, 700);
    QTest::newRow("one monitor's stream, the one on the right")
        << QPoint(10, 5) << QSize(1024, 768) << QRect(0, 0, 1024, 768) << LeftAndRight << true << QPoint(10, 5)
        << QPoint(10, 5);
    // clang-format on
    // The compositor's native pixels on a monitor that XWayland sees at half their number.
    // clang-format off
    QTest::newRow("stream with twice the pixels") << QPoint(1001, 3) << QSize(2048, 1536) << desk << OneScreen
                                                  << true << QPoint(500, 1) << QPoint(500, 1);
    QTest::newRow("stream with half the pixels") << QPoint(100, 101) << QSize(512, 384) << desk << OneScreen
                                                 << true << QPoint(200, 202) << QPoint(200, 202);
    QTest::newRow("scale 2: logical is half the device")
        << QPoint(1001, 3) << QSize(3840, 1080) << QRect(0, 0, 3840, 1080) << Scaled << true << QPoint(500, 1)
        << QPoint(1001, 3);
    QTest::newRow("scale 1.5 beside it") << QPoint(2221, 10) << QSize(3840, 1080) << QRect(0, 0, 3840, 1080)
                                         << Scaled << true << QPoint(2120, 6) << QPoint(2221, 10);
    QTest::newRow("last device pixel at 1.5") << QPoint(3839, 1079) << QSize(3840, 1080)
                                              << QRect(0, 0, 3840, 1080) << Scaled << true << QPoint(3199, 719)
                                              << QPoint(3839, 1079);
    QTest::newRow("left of the frame") << QPoint(-1, 5) << QSize(1024, 768) << desk << OneScreen << false
                                       << QPoint() << QPoint();
    QTest::newRow("right of the frame") << QPoint(1024, 5) << QSize(1024, 768) << desk << OneScreen << false
                                        << QPoint() << QPoint();
    QTest::newRow("below the frame") << QPoint(5, 768) << QSize(1024, 768) << desk << OneScreen << false
                                     << QPoint() << QPoint();
    QTest::newRow("between screens") << QPoint(150, 50) << QSize(300, 100) << QRect(0, 0, 300, 100) << Apart
                                     << false << QPoint() << QPoint();
    QTest::newRow("no screens") << QPoint(5, 5) << QSize(1024, 768) << desk << QList<DesktopScreen>{} << false
                                << QPoint() << QPoint();
    QTest::newRow("no format yet") << QPoint(0, 0) << QSize() << desk << OneScreen << false << QPoint()
                                   << QPoint();
    // clang-format on
}

void TestStreamPointer::onTheDesktop()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, frame);
    QFETCH(QRect, shown);
    QFETCH(QList<DesktopScreen>, screens);
    QFETCH(bool, known);
    QFETCH(QPoint, logical);
    QFETCH(QPoint, device);

    const std::optional<PointerPlace> place = pointerFromStream(position, frame, shown, screens);
    QCOMPARE(place.has_value(), known);
    if (!known)
        return;
    QCOMPARE(place->device, device);
    QCOMPARE(place->logical, logical);
}

QTEST_MAIN(TestStreamPointer)
#include "tst_streampointer.moc"
