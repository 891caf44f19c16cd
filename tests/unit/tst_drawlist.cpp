// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/DrawList.h"
#include "core/veil/Damage.h"
#include "core/veil/Measurement.h"
#include "core/veil/VeilPainter.h"

#include <QDebug>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>

// Registers PaintRequest with the meta-type system so addColumn<PaintRequest> and QFETCH can hold
// it in a data row.
Q_DECLARE_METATYPE(PaintRequest)

char *toString(const DrawOp &op)
{
    // QTest prints a DrawOp through this overload when a compare fails. The op's QDebug output is
    // collected in text, and qstrdup hands back a heap copy for QTest to delete.
    QString text;
    QDebug(&text) << op;
    return qstrdup(text.toUtf8().constData());
}

namespace {

// The colour the rendered area shows wherever no backdrop pixel covers it.
const QColor Background(236, 236, 236);
// The size of every test veil; shapes that reach past it are clipped.
const QSize VeilSize(400, 300);

// A request for a pointer at (x, y), with the centred and oval flags as given and P_DrapQueEff
// cleared.
PaintRequest sizeTo(int x, int y, bool centred = false, bool oval = false)
{
    PaintRequest r;
    r.P_Xnbre = qint16(x);
    r.P_Ynbre = qint16(y);
    r.P_DrapCentre = centred;
    r.P_DrapOval = oval;
    r.P_DrapQueEff = false;
    return r;
}

// Same as sizeTo, but with P_DrapQueDepl set. In shapeOps, the 11 × 6 box from (100, 100) to (110,
// 105), moved to (200, 200), keeps its size and lands at (190, 195), with its far corner on the
// pointer.
PaintRequest moveTo(int x, int y)
{
    PaintRequest r = sizeTo(x, y);
    r.P_DrapQueDepl = true;
    return r;
}

// The veil's shape state as the widget keeps it, driven pass by pass.
struct VeilState {
    // State carried from pass to pass; each pass replaces it with step's result.
    Measurement m;
    // MemX and MemY hold the point the drag starts from.
    explicit VeilState(QPoint anchor)
    {
        m.MemX = qint16(anchor.x());
        m.MemY = qint16(anchor.y());
    }
    // The step's drawing, without a label.
    QList<DrawOp> pass(const PaintRequest &r)
    {
        // step gets the previous state, so a sequence of requests acts as one continuing drag.
        m = Veil::step(m, r);
        // Magenta ink, empty label arguments, and the whole veil as the area.
        return m.drawing(Veil::fixedInk(Veil::ShapeColour::Magenta), {}, {}, QRect(QPoint(0, 0), VeilSize));
    }
};

// Starts white rather than Background, so a pixel that renderVeil leaves unpainted stands out.
QImage blank()
{
    QImage img(VeilSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// A picture whose every pixel differs from its neighbours, so a shifted or scaled copy shows.
QImage pattern(QSize size, bool holes = false)
{
    QImage img(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // 4 × 4 cells whose cell column plus cell row is a multiple of 3 become fully
            // transparent.
            const bool hole = holes && (x / 4 + y / 4) % 3 == 0;
            // Channels step by 7, 5 and 3 per pixel, so neighbouring pixels never match and a
            // one-pixel shift changes the compare.
            img.setPixel(x, y, hole ? qRgba(0, 0, 0, 0) : qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
        }
    }
    return img;
}

void render(QImage &img, const QList<DrawOp> &ops, const QImage &backdrop = {}, QRect area = QRect())
{
    QPainter p(&img);
    // A null area means the whole image.
    Veil::renderVeil(p, area.isNull() ? img.rect() : area, Background, backdrop, ops);
}

QImage rendered(const QList<DrawOp> &ops, const QImage &backdrop = {})
{
    QImage img = blank();
    render(img, ops, backdrop);
    return img;
}

QSet<QPoint> pixelsNot(const QImage &img, const QColor &c)
{
    QSet<QPoint> found;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) != c)
                found.insert(QPoint(x, y));
        }
    }
    return found;
}

QSet<QPoint> pixelsOf(const QImage &img, const QColor &c)
{
    QSet<QPoint> found;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == c)
                found.insert(QPoint(x, y));
        }
    }
    return found;
}

// The pixels one primitive colours on its own.
QSet<QPoint> primitivePixels(const DrawOp &op)
{
    // One op on a fresh veil with no backdrop, drawn in black after a setColor, so any pixel that
    // is not Background is one the op coloured.
    return pixelsNot(rendered({DrawOp::setColor(Qt::black), op}), Background);
}

// All pixels on the one-pixel frame of box; for a box one wide or one high, that is every pixel in
// it.
QSet<QPoint> border(const QRect &box)
{
    QSet<QPoint> pixels;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (x == box.left() || x == box.right() || y == box.top() || y == box.bottom())
                pixels.insert(QPoint(x, y));
        }
    }
    return pixels;
}

void paint(QImage &img, const QSet<QPoint> &pixels, const QColor &c)
{
    for (const QPoint &pt : pixels)
        img.setPixelColor(pt, c);
}

// Flood fill over the eight neighbours, starting from any one pixel. The set is connected when the
// fill reaches all of it, and an empty set counts as connected.
bool connected(const QSet<QPoint> &pixels)
{
    if (pixels.isEmpty())
        return true;
    QSet<QPoint> seen{*pixels.begin()};
    QList<QPoint> todo{*pixels.begin()};
    while (!todo.isEmpty()) {
        const QPoint pt = todo.takeLast();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint n = pt + QPoint(dx, dy);
                if (pixels.contains(n) && !seen.contains(n)) {
                    seen.insert(n);
                    todo.append(n);
                }
            }
        }
    }
    return seen.size() == pixels.size();
}

} // namespace

class TestDrawList : public QObject {
    Q_OBJECT

private slots:
    void shapeOps_data();
    void shapeOps();
    void linePrimitive_data();
    void linePrimitive();
    void rectOutlineCoversExactlyItsBorder_data();
    void rectOutlineCoversExactlyItsBorder();
    void ovalOutline_data();
    void ovalOutline();
    void renderedShape_data();
    void renderedShape();
    void backdropAtOriginUnscaled_data();
    void backdropAtOriginUnscaled();
    void prepareBackdrop();
    void nextPassLeavesNoTrace_data();
    void nextPassLeavesNoTrace();
};

// Corner boxes run from anchor to pointer inclusive: (100, 100) to (110, 105) gives 11 × 6.
// Centred boxes mirror the offset around the anchor, 90..110 by 95..105 for 21 × 11. The guide
// then stops one pixel short of the pointer on the anchor's side, at (109, 104).
void TestDrawList::shapeOps_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QList<PaintRequest>>("passes");
    QTest::addColumn<QList<DrawOp>>("ops");

    // Guide line first and outline after, so the outline wins wherever they cross.
    const DrawOp guide = DrawOp::setColor(Veil::GuideLineColor);
    const DrawOp outline = DrawOp::setColor(Veil::OutlineColor);
    // clang-format off
    QTest::newRow("corner drag") << QPoint(100, 100) << QList{sizeTo(110, 105)}
                                 << QList{guide, DrawOp::line(100, 100, 110, 105), outline,
                                          DrawOp::rect(100, 100, 11, 6)};
    QTest::newRow("corner drag up left") << QPoint(100, 100) << QList{sizeTo(90, 95)}
                                         << QList{guide, DrawOp::line(100, 100, 90, 95), outline,
                                                  DrawOp::rect(90, 95, 11, 6)};
    QTest::newRow("centred drag") << QPoint(100, 100) << QList{sizeTo(110, 105, true)}
                                  << QList{guide, DrawOp::line(100, 100, 109, 104), outline,
                                           DrawOp::rect(90, 95, 21, 11)};
    QTest::newRow("centred drag up left") << QPoint(100, 100) << QList{sizeTo(90, 95, true)}
                                          << QList{guide, DrawOp::line(100, 100, 91, 96), outline,
                                                   DrawOp::rect(90, 95, 21, 11)};
    QTest::newRow("centred drag straight down")
        << QPoint(100, 100) << QList{sizeTo(100, 110, true)}
        << QList{guide, DrawOp::line(100, 100, 101, 109), outline, DrawOp::rect(100, 90, 1, 21)};
    QTest::newRow("centred oval") << QPoint(100, 100) << QList{sizeTo(110, 105, true, true)}
                                  << QList{guide, DrawOp::line(100, 100, 109, 104), outline,
                                           DrawOp::oval(90, 95, 21, 11)};
    QTest::newRow("moved shape brings its line along")
        << QPoint(100, 100) << QList{sizeTo(110, 105), moveTo(200, 200)}
        << QList{guide, DrawOp::line(190, 195, 200, 200), outline, DrawOp::rect(190, 195, 11, 6)};
    // A pointer on the anchor draws a single pixel and no guide, in the oval mode too.
    QTest::newRow("click") << QPoint(100, 100) << QList{sizeTo(100, 100)}
                           << QList{outline, DrawOp::pixel(100, 100)};
    QTest::newRow("click with the oval mode") << QPoint(100, 100) << QList{sizeTo(100, 100, false, true)}
                                              << QList{outline, DrawOp::pixel(100, 100)};
    // clang-format on
}

// Only the last pass's ops are compared; earlier passes just build up the state.
void TestDrawList::shapeOps()
{
    QFETCH(QPoint, anchor);
    QFETCH(QList<PaintRequest>, passes);
    VeilState veil(anchor);
    QList<DrawOp> ops;
    for (const PaintRequest &r : passes)
        ops = veil.pass(r);
    QTEST(ops, "ops");
}

void TestDrawList::linePrimitive_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // clang-format off
    QTest::newRow("x-major down right") << QPoint(100, 100) << QPoint(110, 105);
    QTest::newRow("x-major up left") << QPoint(100, 100) << QPoint(90, 95);
    QTest::newRow("centred guide") << QPoint(100, 100) << QPoint(109, 104);
    QTest::newRow("y-major") << QPoint(100, 100) << QPoint(101, 109);
    QTest::newRow("vertical") << QPoint(100, 100) << QPoint(100, 150);
    QTest::newRow("horizontal leftward") << QPoint(100, 100) << QPoint(0, 100);
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(100, 100);
    // With slope 5/20, the ideal y at x = 12 is 10.5, an exact tie between rows 10 and 11.
    QTest::newRow("ties on every other column") << QPoint(10, 10) << QPoint(30, 15);
    // Zero length, for which the check below uses t = 0.
    QTest::newRow("one point") << QPoint(5, 5) << QPoint(5, 5);
    // clang-format on
}

// Both end points drawn, one pixel per step along the longer axis, each the nearest to the line.
void TestDrawList::linePrimitive()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QSet<QPoint> pixels = primitivePixels(DrawOp::line(from.x(), from.y(), to.x(), to.y()));

    QVERIFY(pixels.contains(from));
    QVERIFY(pixels.contains(to));
    const QPoint d = to - from;
    const bool xMajor = std::abs(d.x()) >= std::abs(d.y());
    // One pixel per step along the longer axis, both ends included: (100, 100) to (110, 105) gives
    // 11 pixels.
    QCOMPARE(pixels.size(), std::max(std::abs(d.x()), std::abs(d.y())) + 1);
    QSet<int> steps;
    for (const QPoint &pt : pixels) {
        const int major = xMajor ? pt.x() - from.x() : pt.y() - from.y();
        const int length = xMajor ? d.x() : d.y();
        // Guards the one-point line, whose length is 0.
        const double t = length ? major / double(length) : 0.0;
        const double ideal = xMajor ? from.y() + t * d.y() : from.x() + t * d.x();
        const int minor = xMajor ? pt.y() : pt.x();
        // The nearest pixel; a tie goes to the larger coordinate, whichever way it is drawn.
        QVERIFY2(minor - ideal <= 0.5 + 1e-9 && ideal - minor < 0.5 - 1e-9, qPrintable(QDebug::toString(pt)));
        steps.insert(major);
    }
    // Distinct major offsets show that no two pixels share a step.
    QCOMPARE(steps.size(), pixels.size());
    // Drawing the same line backwards must give the same pixels.
    QCOMPARE(primitivePixels(DrawOp::line(to.x(), to.y(), from.x(), from.y())), pixels);
}

void TestDrawList::rectOutlineCoversExactlyItsBorder_data()
{
    QTest::addColumn<QRect>("box");
    // clang-format off
    QTest::newRow("1x1") << QRect(50, 40, 1, 1);
    QTest::newRow("1 wide") << QRect(50, 40, 1, 6);
    QTest::newRow("1 high") << QRect(50, 40, 6, 1);
    QTest::newRow("2x2") << QRect(50, 40, 2, 2);
    QTest::newRow("2 wide") << QRect(50, 40, 2, 6);
    QTest::newRow("3x3") << QRect(50, 40, 3, 3);
    QTest::newRow("11x6") << QRect(100, 100, 11, 6);
    QTest::newRow("at the origin") << QRect(0, 0, 21, 11);
    // Runs from (390, 290) to (410, 300); only its part inside the 400 × 300 veil can be drawn.
    QTest::newRow("past the veil's edge") << QRect(390, 290, 21, 11);
    // clang-format on
}

void TestDrawList::rectOutlineCoversExactlyItsBorder()
{
    QFETCH(QRect, box);
    QSet<QPoint> onVeil = border(box);
    // Border pixels outside the veil cannot be drawn, so they are dropped from what is expected.
    onVeil.removeIf([](const QPoint &pt) { return !QRect(QPoint(), VeilSize).contains(pt); });
    QCOMPARE(primitivePixels(DrawOp::rect(box.x(), box.y(), box.width(), box.height())), onVeil);
}

void TestDrawList::ovalOutline_data()
{
    QTest::addColumn<QRect>("box");
    // clang-format off
    QTest::newRow("1x1") << QRect(50, 40, 1, 1);
    QTest::newRow("1 wide") << QRect(100, 100, 1, 51);
    QTest::newRow("1 high") << QRect(100, 100, 51, 1);
    QTest::newRow("2x2") << QRect(50, 40, 2, 2);
    QTest::newRow("2 wide") << QRect(50, 40, 2, 9);
    QTest::newRow("2 high") << QRect(50, 40, 9, 2);
    QTest::newRow("3x3") << QRect(50, 40, 3, 3);
    QTest::newRow("3 high") << QRect(50, 40, 40, 3);
    QTest::newRow("3 wide") << QRect(50, 40, 3, 40);
    QTest::newRow("4x4") << QRect(50, 40, 4, 4);
    QTest::newRow("6x6") << QRect(100, 100, 6, 6);
    QTest::newRow("5x9") << QRect(50, 40, 5, 9);
    QTest::newRow("11x6") << QRect(100, 100, 11, 6);
    QTest::newRow("21x11") << QRect(90, 95, 21, 11);
    QTest::newRow("11x21") << QRect(90, 95, 11, 21);
    QTest::newRow("101x101") << QRect(0, 0, 101, 101);
    QTest::newRow("100x100") << QRect(10, 10, 100, 100);
    QTest::newRow("very flat") << QRect(5, 100, 390, 5);
    QTest::newRow("very tall") << QRect(100, 5, 6, 290);
    QTest::newRow("whole veil") << QRect(QPoint(), VeilSize);
    // clang-format on
}

void TestDrawList::ovalOutline()
{
    QFETCH(QRect, box);
    const QSet<QPoint> pixels = primitivePixels(DrawOp::oval(box.x(), box.y(), box.width(), box.height()));

    // A box one pixel wide or high leaves no room for a curve, so the oval must fill it exactly
    // like a rectangle's border.
    if (box.width() == 1 || box.height() == 1) {
        QCOMPARE(pixels, border(box));
        return;
    }
    QSet<int> rows, columns;
    for (const QPoint &pt : pixels) {
        QVERIFY2(box.contains(pt), qPrintable(QDebug::toString(pt)));
        // Mirror across the vertical axis, left + right − x; the next line does the same across
        // the horizontal axis.
        QVERIFY(pixels.contains(QPoint(box.left() + box.right() - pt.x(), pt.y())));
        QVERIFY(pixels.contains(QPoint(pt.x(), box.top() + box.bottom() - pt.y())));
        rows.insert(pt.y());
        columns.insert(pt.x());
    }
    QCOMPARE(rows.size(), box.height());   // touches top and bottom, no gap between
    QCOMPARE(columns.size(), box.width()); // touches left and right
    QVERIFY(connected(pixels));
    // The middles of the four sides are on the curve.
    for (const QPoint &pt : {QPoint(box.left(), box.center().y()), QPoint(box.center().x(), box.top())})
        QVERIFY2(pixels.contains(pt), qPrintable(QDebug::toString(pt)));
    // Below 3 on a side the box has no interior pixel, so the centre, corner and thickness checks
    // below would not apply.
    if (box.width() < 3 || box.height() < 3)
        return;

    // Neither the centre nor the corner is on a curve through the side middles.
    QVERIFY(!pixels.contains(box.center()));
    QVERIFY(!pixels.contains(box.topLeft()));
    // One pixel thick: no filled 2x2 block except across an axis of an even-sized box, where
    // the two halves meet; and a convex curve crosses any row or column in at most two runs.
    for (const QPoint &pt : pixels) {
        // 2x + 1 = left + right when pixels x and x + 1 lie on either side of the axis of an
        // even-width box; for the 4 × 4 box spanning x 50..53, that is x = 51.
        const bool acrossAxis =
            2 * pt.x() + 1 == box.left() + box.right() || 2 * pt.y() + 1 == box.top() + box.bottom();
        QVERIFY2(acrossAxis
                     || !(pixels.contains(pt + QPoint(1, 0)) && pixels.contains(pt + QPoint(0, 1))
                          && pixels.contains(pt + QPoint(1, 1))),
                 qPrintable(QDebug::toString(pt)));
    }
    for (const bool byRow : {true, false}) {
        const int lines = byRow ? box.height() : box.width();
        const int length = byRow ? box.width() : box.height();
        for (int i = 0; i < lines; ++i) {
            int runsInLine = 0;
            bool inside = false;
            for (int j = 0; j < length; ++j) {
                const QPoint pt = byRow ? box.topLeft() + QPoint(j, i) : box.topLeft() + QPoint(i, j);
                const bool on = pixels.contains(pt);
                // A run starts at an on pixel that follows an off one.
                runsInLine += on && !inside;
                inside = on;
            }
            QVERIFY2(runsInLine <= 2, qPrintable(QStringLiteral("%1 %2").arg(byRow ? "row" : "column").arg(i)));
        }
    }
}

// The whole veil after one pass, against an image built from the box's border, the line
// primitive checked above and the oval checked above: outline over line, nothing else.
void TestDrawList::renderedShape_data()
{
    // Each row gives the request together with the box and guide line it should produce.
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<PaintRequest>("request");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QLine>("guide"); // a null line: none

    // clang-format off
    QTest::newRow("corner drag") << QPoint(100, 100) << sizeTo(110, 105) << QRect(100, 100, 11, 6)
                                 << QLine(100, 100, 110, 105);
    QTest::newRow("corner drag up left") << QPoint(100, 100) << sizeTo(90, 95)
                                         << QRect(90, 95, 11, 6) << QLine(100, 100, 90, 95);
    QTest::newRow("corner oval") << QPoint(100, 100) << sizeTo(110, 105, false, true)
                                 << QRect(100, 100, 11, 6) << QLine(100, 100, 110, 105);
    QTest::newRow("centred drag") << QPoint(100, 100) << sizeTo(110, 105, true)
                                  << QRect(90, 95, 21, 11) << QLine(100, 100, 109, 104);
    QTest::newRow("centred oval") << QPoint(100, 100) << sizeTo(110, 105, true, true)
                                  << QRect(90, 95, 21, 11) << QLine(100, 100, 109, 104);
    QTest::newRow("centred drag straight down") << QPoint(100, 100) << sizeTo(100, 110, true)
                                                << QRect(100, 90, 1, 21) << QLine(100, 100, 101, 109);
    // Pointer straight below the anchor: a box one pixel wide and 51 high.
    QTest::newRow("one pixel wide") << QPoint(100, 100) << sizeTo(100, 150)
                                    << QRect(100, 100, 1, 51) << QLine(100, 100, 100, 150);
    QTest::newRow("one pixel wide oval") << QPoint(100, 100) << sizeTo(100, 150, false, true)
                                         << QRect(100, 100, 1, 51) << QLine(100, 100, 100, 150);
    QTest::newRow("one pixel high oval") << QPoint(100, 100) << sizeTo(90, 100, false, true)
                                         << QRect(90, 100, 11, 1) << QLine(100, 100, 90, 100);
    // The null QLine means no guide line is expected.
    QTest::newRow("click") << QPoint(100, 100) << sizeTo(100, 100) << QRect(100, 100, 1, 1)
                           << QLine();
    QTest::newRow("click with the oval mode") << QPoint(100, 100) << sizeTo(100, 100, false, true)
                                              << QRect(100, 100, 1, 1) << QLine();
    // clang-format on
}

void TestDrawList::renderedShape()
{
    QFETCH(QPoint, anchor);
    QFETCH(PaintRequest, request);
    QFETCH(QRect, box);
    QFETCH(QLine, guide);

    VeilState veil(anchor);
    const QImage actual = rendered(veil.pass(request));

    QImage expected = blank();
    // Expected image: Background everywhere, then the guide line's own pixels, then the outline
    // over them, in the same order the draw list uses.
    expected.fill(Background);
    if (!guide.isNull()) {
        paint(expected, primitivePixels(DrawOp::line(guide.x1(), guide.y1(), guide.x2(), guide.y2())),
              Veil::GuideLineColor);
    }
    const QSet<QPoint> outline =
        request.P_DrapOval ? primitivePixels(DrawOp::oval(box.x(), box.y(), box.width(), box.height())) : border(box);
    paint(expected, outline, Veil::OutlineColor);
    // An exact compare: any stray pixel, wrong colour or missing end fails.
    QCOMPARE(actual, expected);

    // A one-pixel-wide box, oval or not, is exactly its column in the outline colour; a click
    // exactly its pixel.
    if (box.width() == 1 && guide.dx() == 0) {
        // The guide lies in the same column and is wholly covered, so only outline-coloured pixels
        // remain.
        QCOMPARE(pixelsNot(actual, Background), border(box));
        QCOMPARE(pixelsOf(actual, Veil::OutlineColor), border(box));
    }
}

void TestDrawList::backdropAtOriginUnscaled_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("prepared");
    const QImage opaque = pattern({150, 120});
    const QImage holes = pattern({150, 120}, true);
    // Bigger than the 400 × 300 veil, so only its top-left part can show.
    const QImage larger = pattern({500, 400});
    // clang-format off
    QTest::newRow("opaque") << opaque << false;
    QTest::newRow("opaque, prepared") << opaque << true;
    QTest::newRow("with transparent holes") << holes << false;
    QTest::newRow("with transparent holes, prepared") << holes << true;
    QTest::newRow("larger than the veil, prepared") << larger << true;
    // A format without alpha, handed to renderVeil unprepared.
    QTest::newRow("RGB888") << opaque.convertToFormat(QImage::Format_RGB888) << false;
    // clang-format on
}

void TestDrawList::backdropAtOriginUnscaled()
{
    QFETCH(QImage, picture);
    QFETCH(bool, prepared);
    // With no ops, only the background and the backdrop are drawn.
    const QImage img = rendered({}, prepared ? Veil::prepareBackdrop(picture) : picture);

    const QRgb background = Background.rgba();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            QRgb want = background;
            if (picture.rect().contains(x, y)) {
                const QRgb src = picture.pixel(x, y);
                // Holes are fully transparent and the rest fully opaque, so each pixel is either
                // the picture's or Background, with no blending to expect.
                want = qAlpha(src) == 0 ? background : src;
            }
            if (img.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(img.pixel(x, y), 8, 16)
                                     .arg(want, 8, 16)));
        }
    }
}

void TestDrawList::prepareBackdrop()
{
    // A null picture gives a null backdrop.
    QVERIFY(Veil::prepareBackdrop(QImage()).isNull());

    QImage opaqueWithAlphaChannel = pattern({30, 20});
    // A ratio of 2 on a 30 × 20 image; the prepared image must reset it to 1 and keep 30 × 20, so
    // it is drawn at its pixel size.
    opaqueWithAlphaChannel.setDevicePixelRatio(2.0);
    const QImage opaque = Veil::prepareBackdrop(opaqueWithAlphaChannel);
    // Every pixel is opaque although the format has an alpha channel, so the prepared image drops
    // the channel.
    QVERIFY(!opaque.hasAlphaChannel());
    QCOMPARE(opaque.size(), QSize(30, 20));
    QCOMPARE(opaque.devicePixelRatio(), 1.0);
    QCOMPARE(opaque.pixel(17, 9), opaqueWithAlphaChannel.pixel(17, 9));

    const QImage holes = Veil::prepareBackdrop(pattern({30, 20}, true));
    // With transparent holes, the alpha channel stays, premultiplied.
    QCOMPARE(holes.format(), QImage::Format_ARGB32_Premultiplied);
}

// Pass 1 draws a shape; pass 2, on the same image, must leave the same pixels as pass 2 alone
// on a fresh veil. The background picture covers part of the shapes, so clearing the old box
// must bring the picture back, not only the colour.
void TestDrawList::nextPassLeavesNoTrace_data()
{
    QTest::addColumn<PaintRequest>("first");
    QTest::addColumn<PaintRequest>("second");
    // A default-constructed request; whatever it draws, the oval from the first pass must vanish.
    PaintRequest erase;
    // clang-format off
    QTest::newRow("grows") << sizeTo(110, 105) << sizeTo(180, 160);
    QTest::newRow("shrinks") << sizeTo(180, 160) << sizeTo(110, 105);
    QTest::newRow("flips to the upper left") << sizeTo(180, 160) << sizeTo(40, 30);
    QTest::newRow("moves") << sizeTo(180, 160) << moveTo(300, 250);
    QTest::newRow("oval to rectangle") << sizeTo(180, 160, false, true) << sizeTo(170, 150);
    QTest::newRow("centred to corner") << sizeTo(140, 130, true) << sizeTo(110, 105);
    QTest::newRow("click to drag") << sizeTo(100, 100) << sizeTo(101, 103);
    QTest::newRow("erased") << sizeTo(180, 160, false, true) << erase;
    // clang-format on
}

void TestDrawList::nextPassLeavesNoTrace()
{
    QFETCH(PaintRequest, first);
    QFETCH(PaintRequest, second);
    // A 150 × 120 backdrop under the anchor at (100, 100), so the shapes partly overlie the
    // picture.
    const QImage backdrop = Veil::prepareBackdrop(pattern({150, 120}));

    VeilState veil(QPoint(100, 100));
    const QList<DrawOp> firstOps = veil.pass(first);
    const QImage afterFirst = rendered(firstOps, backdrop);
    // Guard: if pass 1 drew nothing, the compares below would prove nothing.
    QVERIFY(afterFirst != rendered({}, backdrop));
    const QList<DrawOp> ops = veil.pass(second);
    const QImage fresh = rendered(ops, backdrop);

    QImage whole = afterFirst;
    // Pass 2 repaints the whole veil over the old image.
    render(whole, ops, backdrop);
    QCOMPARE(whole, fresh);

    // The step's damage alone, without repainting the rest, must remove the old shape.
    QImage damaged = afterFirst;
    {
        // Damage covering the boxes of the old and new ops, limited to the image.
        const QRegion area = Veil::stepDamage(Veil::drawnBox(firstOps), Veil::drawnBox(ops), damaged.rect());
        QPainter p(&damaged);
        // Clipping to the damage keeps pass 1's pixels outside it, so any old outline left outside
        // the region shows in the compare.
        p.setClipRegion(area);
        Veil::renderVeil(p, area, Background, backdrop, ops);
    }
    QCOMPARE(damaged, fresh);
}

// Builds main without creating an application object.
QTEST_APPLESS_MAIN(TestDrawList)
#include "tst_drawlist.moc"
