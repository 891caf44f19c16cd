// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/DevicePixels.h"

#include <QTest>

// Device pixels from Qt's logical positions: every device position that Qt divided by the
// ratio comes back whole, and a drag keeps its device length whatever its start phase.

class TestDevicePixels : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void drag_data();
    void drag();
    void subPixel_data();
    void subPixel();
    void mixedScreens_data();
    void mixedScreens();
    void logicalRect();
};

namespace {

// What Qt's xcb plugin hands over for the device position d on a screen of ratio r whose
// top-left is o: a position local to a window (o = 0), or a global one.
QPointF asQtGivesIt(const QPoint &d, qreal r, const QPoint &o = {})
{
    return (QPointF(d) - QPointF(o)) / r + QPointF(o);
}

void addRatios(std::initializer_list<qreal> ratios)
{
    QTest::addColumn<qreal>("ratio");
    for (qreal r : ratios)
        // clang-format off
        QTest::addRow("ratio %g", r) << r;
    // clang-format on
}

} // namespace

void TestDevicePixels::roundTrip_data()
{
    // 1.1 and 4/3 are not exact in binary: they leave the most rounding error behind.
    addRatios({1, 1.1, 1.25, 4.0 / 3, 1.5, 1.75, 2, 2.5, 3});
}

void TestDevicePixels::roundTrip()
{
    QFETCH(qreal, ratio);
    for (const QPoint origin : {QPoint(0, 0), QPoint(1920, 0), QPoint(-2560, -1440), QPoint(3840, 2160)}) {
        for (int d = 0; d <= 8000; ++d) {
            const QPoint device = origin + QPoint(d, 8000 - d);
            const QPoint got = Veil::toDevice(asQtGivesIt(device, ratio, origin), ratio, origin);
            if (got != device)
                QFAIL(qPrintable(QStringLiteral("device (%1, %2) from origin (%3, %4) came back as (%5, %6)")
                                     .arg(device.x())
                                     .arg(device.y())
                                     .arg(origin.x())
                                     .arg(origin.y())
                                     .arg(got.x())
                                     .arg(got.y())));
            QCOMPARE(Veil::toDevice(Veil::toLogical(device, ratio, origin), ratio, origin), device);
        }
    }
}

void TestDevicePixels::drag_data() { addRatios({1, 1.25, 1.5, 2, 3}); }

void TestDevicePixels::drag()
{
    QFETCH(qreal, ratio);
    // A drag over a 120-pixel button, started on every phase, left of the window too (the pointer
    // is grabbed): from the device positions Qt divides, and from pointers between device pixels.
    for (int d = -400; d <= 400; ++d) {
        const QPoint start(d, 2 * d), end = start + QPoint(120, 120);
        QCOMPARE(Veil::toDevice(asQtGivesIt(end, ratio), ratio) - Veil::toDevice(asQtGivesIt(start, ratio), ratio),
                 QPoint(120, 120));
        for (qreal within : {0.1, 0.25, 0.5, 0.75, 0.9}) {
            const QPointF from = (QPointF(start) + QPointF(within, within)) / ratio;
            const QPointF to = from + QPointF(120, 120) / ratio;
            QCOMPARE(Veil::toDevice(to, ratio) - Veil::toDevice(from, ratio), QPoint(120, 120));
        }
    }
}

void TestDevicePixels::subPixel_data()
{
    QTest::addColumn<qreal>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("device");
    // clang-format off
    QTest::newRow("2: first half of pixel 0") << 0.2 << 2.0 << 0;
    QTest::newRow("2: second half of pixel 0") << 0.3 << 2.0 << 0;
    QTest::newRow("2: pixel 1 begins") << 0.5 << 2.0 << 1;
    QTest::newRow("1.5: 10.6 lies in 15") << 10.6 << 1.5 << 15;
    QTest::newRow("1.5: 10.65 lies in 15") << 10.65 << 1.5 << 15;
    QTest::newRow("1.5: 10.67 lies in 16") << 10.67 << 1.5 << 16;
    QTest::newRow("1.25: 47.95 lies in 59") << 47.95 << 1.25 << 59;
    QTest::newRow("1.25: 48 is 60") << 48.0 << 1.25 << 60;
    QTest::newRow("a hair below 60 is 60") << 59.999999 / 1.25 << 1.25 << 60;
    QTest::newRow("left of the window: -0.25 lies in -1") << -0.25 << 2.0 << -1;
    QTest::newRow("left of the window: -0.5 is -1") << -0.5 << 2.0 << -1;
    QTest::newRow("left of the window: -0.6 lies in -2") << -0.6 << 2.0 << -2;
    QTest::newRow("ratio 1: 7.9 lies in 7") << 7.9 << 1.0 << 7;
    QTest::newRow("no ratio: taken as 1") << 7.5 << 0.0 << 7;
    // clang-format on
}

void TestDevicePixels::subPixel()
{
    QFETCH(qreal, logical);
    QFETCH(qreal, ratio);
    QFETCH(int, device);
    QCOMPARE(Veil::toDevice(logical, ratio), device);
    QCOMPARE(Veil::toDevice(QPointF(logical, logical), ratio), QPoint(device, device));
}

void TestDevicePixels::mixedScreens_data()
{
    // Left, a plain 1920 × 1080 screen; right of it a 3840 × 2160 one at ratio 2, which Qt shows
    // as 1920 × 1080 logical pixels from the same top-left (1920, 0); left of both a 2560 × 1440
    // one at 1.5 (top-left -2560).
    QTest::addColumn<QPointF>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("device");
    // clang-format off
    QTest::newRow("plain: last column") << QPointF(1919, 500) << 1.0 << QPoint(0, 0) << QPoint(1919, 500);
    QTest::newRow("scaled: first column") << QPointF(1920, 0) << 2.0 << QPoint(1920, 0) << QPoint(1920, 0);
    QTest::newRow("scaled: half a logical pixel in")
        << QPointF(1920.5, 0.5) << 2.0 << QPoint(1920, 0) << QPoint(1921, 1);
    QTest::newRow("scaled: middle") << QPointF(2880, 540) << 2.0 << QPoint(1920, 0) << QPoint(3840, 1080);
    QTest::newRow("scaled: last pixel") << QPointF(1920 + 3839 / 2.0, 2159 / 2.0) << 2.0 << QPoint(1920, 0)
                                        << QPoint(1920 + 3839, 2159);
    QTest::newRow("left screen: first pixel") << QPointF(-2560, 0) << 1.5 << QPoint(-2560, 0) << QPoint(-2560, 0);
    QTest::newRow("left screen: 300 pixels in") << QPointF(-2360, 200) << 1.5 << QPoint(-2560, 0) << QPoint(-2260, 300);
    QTest::newRow("left screen: last pixel")
        << QPointF(-2560 + 2559 / 1.5, 1439 / 1.5) << 1.5 << QPoint(-2560, 0) << QPoint(-1, 1439);
    // clang-format on
}

void TestDevicePixels::mixedScreens()
{
    QFETCH(QPointF, logical);
    QFETCH(qreal, ratio);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, device);
    QCOMPARE(Veil::toDevice(logical, ratio, origin), device);
    const QPointF back = Veil::toLogical(device, ratio, origin);
    QVERIFY2(qAbs(back.x() - logical.x()) < 1e-9 && qAbs(back.y() - logical.y()) < 1e-9, "not where Qt puts it");
}

void TestDevicePixels::logicalRect()
{
    // The logical rectangle of a device box starts on its first pixel and ends where the pixel
    // after its last one begins, at any ratio.
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (const QRect box : {QRect(0, 0, 120, 32), QRect(341, 260, 1, 1), QRect(-7, 13, 61, 59)}) {
            const QRectF logical = Veil::toLogical(box, ratio);
            QCOMPARE(Veil::toDevice(logical.topLeft(), ratio), box.topLeft());
            QCOMPARE(Veil::toDevice(logical.bottomRight(), ratio), box.bottomRight() + QPoint(1, 1));
            QCOMPARE(logical.width(), box.width() / ratio);
        }
    }
    QCOMPARE(Veil::toLogical(QRect(1920, 0, 200, 100), 2, QPoint(1920, 0)), QRectF(1920, 0, 100, 50));
}

QTEST_GUILESS_MAIN(TestDevicePixels)
#include "tst_devicepixels.moc"
