// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cutting the loupe's pixels out of a screen-cast frame: byte orders, padded rows, a frame that
// shows only part of the desktop or more pixels than the desktop has.

#include "logic/StreamFrame.h"

#include <QTest>

#include <vector>

using namespace loupe;

Q_DECLARE_METATYPE(loupe::StreamPixels)

namespace {

QRgb colourAt(int x, int y) { return qRgb((x * 7) & 255, (y * 5) & 255, (x + 3 * y) & 255); }

// A frame whose pixel (x, y) has colourAt(x / block, y / block), in the byte order given, each
// row followed by padding that no pixel may come from.
struct TestFrame {
    std::vector<uchar> bytes;
    StreamFrameView view;

    TestFrame(QSize size, StreamPixels pixels, int padding = 0, int block = 1)
    {
        const int stride = 4 * size.width() + padding;
        bytes.assign(std::size_t(stride) * size.height(), 0xEE);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb c = colourAt(x / block, y / block);
                uchar *p = bytes.data() + y * stride + 4 * x;
                const uchar r = uchar(qRed(c)), g = uchar(qGreen(c)), b = uchar(qBlue(c)), a = 0x11;
                switch (pixels) {
                case StreamPixels::BGRx:
                    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
                    break;
                case StreamPixels::RGBx:
                    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
                    break;
                case StreamPixels::xRGB:
                    p[0] = a, p[1] = r, p[2] = g, p[3] = b;
                    break;
                case StreamPixels::xBGR:
                    p[0] = a, p[1] = b, p[2] = g, p[3] = r;
                    break;
                }
            }
        view = StreamFrameView{bytes.data(), size, stride, pixels};
    }
};

} // namespace

class TestStreamFrame : public QObject {
    Q_OBJECT
private slots:
    void cropsTheDesktopPixels_data();
    void cropsTheDesktopPixels();
    void scaledFrameKeepsOnePixelPerDesktopPixel();
    void refusesFramesItCannotRead_data();
    void refusesFramesItCannotRead();
};

void TestStreamFrame::cropsTheDesktopPixels_data()
{
    QTest::addColumn<StreamPixels>("pixels");
    QTest::addColumn<int>("padding");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QRect>("wanted");

    const QRect screen(0, 0, 64, 48);
    // clang-format off
    QTest::newRow("BGRx, top-left") << StreamPixels::BGRx << 0 << screen << QRect(0, 0, 5, 4);
    QTest::newRow("RGBx") << StreamPixels::RGBx << 0 << screen << QRect(10, 20, 7, 3);
    QTest::newRow("xRGB") << StreamPixels::xRGB << 0 << screen << QRect(10, 20, 7, 3);
    QTest::newRow("xBGR") << StreamPixels::xBGR << 0 << screen << QRect(10, 20, 7, 3);
    QTest::newRow("padded rows") << StreamPixels::BGRx << 24 << screen << QRect(50, 40, 14, 8);
    QTest::newRow("bottom-right corner") << StreamPixels::BGRx << 8 << screen << QRect(63, 47, 1, 1);
    // clang-format on
    // The frame shows a part of the desktop away from its origin: a second monitor, say.
    // clang-format off
    QTest::newRow("frame elsewhere") << StreamPixels::BGRx << 4 << QRect(1024, 200, 64, 48) << QRect(1030, 210, 9, 9);
    QTest::newRow("frame left of origin") << StreamPixels::RGBx << 0 << QRect(-64, 0, 64, 48) << QRect(-10, 5, 6, 6);
    // clang-format on
    // Partly or wholly beyond the frame: black there, never pixels from elsewhere in memory.
    // clang-format off
    QTest::newRow("past the right edge") << StreamPixels::BGRx << 16 << screen << QRect(60, 10, 9, 3);
    QTest::newRow("past the bottom") << StreamPixels::BGRx << 16 << screen << QRect(0, 45, 3, 9);
    QTest::newRow("before the top-left") << StreamPixels::BGRx << 0 << QRect(100, 100, 64, 48) << QRect(97, 98, 6, 6);
    QTest::newRow("wholly outside") << StreamPixels::BGRx << 0 << screen << QRect(200, 200, 4, 4);
    // clang-format on
}

void TestStreamFrame::cropsTheDesktopPixels()
{
    QFETCH(StreamPixels, pixels);
    QFETCH(int, padding);
    QFETCH(QRect, shown);
    QFETCH(QRect, wanted);
    const TestFrame frame(shown.size(), pixels, padding);
    const QImage image = cropStreamFrame(frame.view, shown, wanted);
    QCOMPARE(image.size(), wanted.size());
    QCOMPARE(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x) {
            const QPoint desktop = wanted.topLeft() + QPoint(x, y);
            const QPoint inFrame = desktop - shown.topLeft();
            const QRgb expected = shown.contains(desktop) ? colourAt(inFrame.x(), inFrame.y()) : qRgb(0, 0, 0);
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                     .arg(desktop.x())
                                     .arg(desktop.y())
                                     .arg(image.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
}

// A monitor at scale 2 streams its native pixels: each desktop pixel is a 2x2 block.
void TestStreamFrame::scaledFrameKeepsOnePixelPerDesktopPixel()
{
    const QRect shown(0, 0, 40, 30);
    const TestFrame frame(shown.size() * 2, StreamPixels::BGRx, 12, 2);
    const QRect wanted(31, 22, 9, 8);
    const QImage image = cropStreamFrame(frame.view, shown, wanted);
    QCOMPARE(image.size(), wanted.size());
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x)
            QCOMPARE(image.pixel(x, y), colourAt(wanted.x() + x, wanted.y() + y));
}

void TestStreamFrame::refusesFramesItCannotRead_data()
{
    QTest::addColumn<bool>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("stride");
    QTest::addColumn<QRect>("wanted");

    // clang-format off
    QTest::newRow("no memory") << false << QSize(8, 8) << 32 << QRect(0, 0, 2, 2);
    QTest::newRow("rows shorter than the width") << true << QSize(8, 8) << 28 << QRect(0, 0, 2, 2);
    QTest::newRow("no size") << true << QSize(0, 8) << 32 << QRect(0, 0, 2, 2);
    QTest::newRow("nothing wanted") << true << QSize(8, 8) << 32 << QRect(3, 3, 0, 0);
    // clang-format on
}

void TestStreamFrame::refusesFramesItCannotRead()
{
    QFETCH(bool, data);
    QFETCH(QSize, size);
    QFETCH(int, stride);
    QFETCH(QRect, wanted);
    std::vector<uchar> bytes(256, 0x80);
    const StreamFrameView view{data ? bytes.data() : nullptr, size, stride, StreamPixels::BGRx};
    QVERIFY(cropStreamFrame(view, QRect(QPoint(0, 0), QSize(8, 8)), wanted).isNull());
}

QTEST_GUILESS_MAIN(TestStreamFrame)
#include "tst_streamframe.moc"
