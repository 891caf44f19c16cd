// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The loupe's picture, pixel by pixel: crisp cells, the grid between them, the centre outline,
// cells off the screen, and the status band.

#include "logic/Frame.h"
#include "logic/Layout.h"
#include "logic/Zoom.h"

#include <QImage>
#include <QTest>

using namespace loupe;

namespace {

// Every pixel differs from its neighbours in every channel.
QRgb patternAt(QPoint p) { return qRgb((p.x() * 4) & 255, (p.y() * 4) & 255, (p.x() * 7 + p.y() * 13) & 255); }

// The pixels of a rectangle of a desktop painted with patternAt.
QImage desktop(const QRect &area)
{
    QImage img(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            img.setPixel(x, y, patternAt(area.topLeft() + QPoint(x, y)));
    return img;
}

QImage frameFor(const Layout &layout, const QRect &screen)
{
    QImage target(layout.view, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    const QRect source = layout.source(screen);
    paintCells(target, layout, desktop(source), source.topLeft());
    return target;
}

QString hex(QRgb c) { return QString::number(c & 0xffffff, 16); }

} // namespace

class TestLoupeFrame : public QObject {
    Q_OBJECT
private slots:
    void everyViewPixelShowsItsScreenPixel_data();
    void everyViewPixelShowsItsScreenPixel();
    void outlineAroundTheCentreCell_data();
    void outlineAroundTheCentreCell();
    void cellsOffTheScreen();
    void gridShowsOnAnyColour_data();
    void gridShowsOnAnyColour();
    void statusBandBelowTheView();
};

void TestLoupeFrame::everyViewPixelShowsItsScreenPixel_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("view");
    // clang-format off
    QTest::newRow("2x, no grid") << 2 << QSize(240, 219);
    QTest::newRow("4x, no grid") << 4 << QSize(241, 200);
    QTest::newRow("6x, grid") << 6 << QSize(240, 219);
    QTest::newRow("8x, grid") << 8 << QSize(240, 219);
    QTest::newRow("32x, grid") << 32 << QSize(480, 459);
    // clang-format on
}

// Nearest-neighbour: a view pixel is exactly its cell's screen pixel (the first row and column
// of each cell being the grid from 6x up), never a blend of two.
void TestLoupeFrame::everyViewPixelShowsItsScreenPixel()
{
    QFETCH(int, zoom);
    QFETCH(QSize, view);
    const QPoint centre(300, 200);
    const Layout layout = layoutFor(view, zoom, centre);
    const QImage frame = frameFor(layout, QRect(0, 0, 1280, 1024));
    const QRect ring(layout.centreCell, QSize(zoom + 1, zoom + 1));
    const bool grid = zoom >= GridFromZoom;
    int gridPixels = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QPoint v(x, y);
            const QPoint d = v - layout.centreCell;
            const QPoint inCell(((d.x() % zoom) + zoom) % zoom, ((d.y() % zoom) + zoom) % zoom);
            const QPoint pixel = centre + QPoint((d.x() - inCell.x()) / zoom, (d.y() - inCell.y()) / zoom);
            const bool onRing = ring.contains(v) && (d.x() == 0 || d.y() == 0 || d.x() == zoom || d.y() == zoom);
            if (onRing)
                continue;
            const bool onGrid = grid && (inCell.x() == 0 || inCell.y() == 0);
            const QRgb expected = onGrid ? gridColour(patternAt(pixel)) : patternAt(pixel);
            gridPixels += onGrid;
            if (frame.pixel(v) != expected)
                QFAIL(qPrintable(QStringLiteral("view %1,%2 (screen %3,%4): %5, expected %6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel.x())
                                     .arg(pixel.y())
                                     .arg(hex(frame.pixel(v)), hex(expected))));
        }
    }
    QCOMPARE(gridPixels > 0, grid);
}

void TestLoupeFrame::outlineAroundTheCentreCell_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<uint>("ring");
    // patternAt(300, 200) = (176, 32, 156): dark, so a white ring; (60, 60) = (240, 240, 200): light.
    // clang-format off
    QTest::newRow("8x dark") << 8 << QPoint(300, 200) << uint(qRgb(255, 255, 255));
    QTest::newRow("8x light") << 8 << QPoint(60, 60) << uint(qRgb(0, 0, 0));
    QTest::newRow("2x dark") << 2 << QPoint(300, 200) << uint(qRgb(255, 255, 255));
    QTest::newRow("32x light") << 32 << QPoint(60, 60) << uint(qRgb(0, 0, 0));
    // clang-format on
}

void TestLoupeFrame::outlineAroundTheCentreCell()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, centre);
    QFETCH(uint, ring);
    const Layout layout = layoutFor(QSize(240, 219), zoom, centre);
    const QImage frame = frameFor(layout, QRect(0, 0, 1280, 1024));
    const QPoint c = layout.centreCell;
    for (int i = 0; i <= zoom; ++i) {
        for (const QPoint p : {c + QPoint(i, 0), c + QPoint(i, zoom), c + QPoint(0, i), c + QPoint(zoom, i)})
            QCOMPARE(hex(frame.pixel(p)), hex(ring));
    }
    // Inside the ring the centre colour is whole; just outside it the neighbours are untouched.
    for (int y = 1; y < zoom; ++y)
        for (int x = 1; x < zoom; ++x)
            QCOMPARE(hex(frame.pixel(c + QPoint(x, y))), hex(patternAt(centre)));
    QCOMPARE(hex(frame.pixel(c + QPoint(-1, zoom / 2))), hex(patternAt(centre + QPoint(-1, 0))));
    QCOMPARE(hex(frame.pixel(c + QPoint(zoom / 2, zoom + 1))), hex(patternAt(centre + QPoint(0, 1))));
}

// Near the screen's corner the centre stays in the middle; cells past the edge are plain.
void TestLoupeFrame::cellsOffTheScreen()
{
    const QRect screen(0, 0, 1280, 1024);
    const Layout layout = layoutFor(QSize(240, 219), 8, QPoint(2, 1));
    const QImage frame = frameFor(layout, screen);
    const QPoint firstCell = layout.cellOrigin(QPoint(0, 0)); // (100, 97)
    QCOMPARE(firstCell, QPoint(100, 97));
    QCOMPARE(hex(frame.pixel(firstCell.x() - 3, 150)), hex(Outside));
    QCOMPARE(hex(frame.pixel(150, firstCell.y() - 3)), hex(Outside));
    QCOMPARE(hex(frame.pixel(firstCell + QPoint(3, 3))), hex(patternAt(QPoint(0, 0))));
    // A capture that gave nothing (the display refused): every cell plain, no crash.
    QImage target(layout.view, QImage::Format_RGB32);
    paintCells(target, layout, QImage(), QPoint(0, 0));
    QCOMPARE(hex(target.pixel(3, 3)), hex(Outside));
    QCOMPARE(hex(target.pixel(layout.centreCell + QPoint(3, 3))), hex(Outside));
}

void TestLoupeFrame::gridShowsOnAnyColour_data()
{
    QTest::addColumn<uint>("cell");
    // clang-format off
    QTest::newRow("black") << uint(qRgb(0, 0, 0));
    QTest::newRow("white") << uint(qRgb(255, 255, 255));
    QTest::newRow("mid grey") << uint(qRgb(128, 128, 128));
    QTest::newRow("pure blue") << uint(qRgb(0, 0, 255));
    QTest::newRow("yellow") << uint(qRgb(255, 255, 0));
    // clang-format on
}

void TestLoupeFrame::gridShowsOnAnyColour()
{
    QFETCH(uint, cell);
    const QRgb line = gridColour(cell);
    const int distance =
        std::abs(qRed(line) - qRed(cell)) + std::abs(qGreen(line) - qGreen(cell)) + std::abs(qBlue(line) - qBlue(cell));
    QVERIFY2(distance >= 60, qPrintable(hex(line)));
    QVERIFY(outlineColour(cell) != line);
}

void TestLoupeFrame::statusBandBelowTheView()
{
    QImage target(240, 240, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    const int viewHeight = 240 - statusHeight();
    QVERIFY(statusHeight() >= 10 && statusHeight() < 40);
    paintStatus(target, viewHeight, QStringLiteral("300, 200  #B0209C  176, 32, 156"));
    QCOMPARE(hex(target.pixel(5, viewHeight - 1)), hex(qRgb(255, 0, 255))); // the view is left alone
    int dark = 0;
    for (int y = viewHeight; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            dark += qGray(target.pixel(x, y)) < 100;
    QVERIFY2(dark > 50, "no text in the status band");
    QImage frozen = target;
    paintStatus(frozen, viewHeight, QStringLiteral("300, 200"), true);
    QVERIFY(frozen.pixel(239, 239) != target.pixel(239, 239));
}

QTEST_MAIN(TestLoupeFrame)
#include "tst_loupeframe.moc"
