// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"
#include "core/veil/ShapeInk.h"

#include <QAction>
#include <QScreen>

#include <optional>

using namespace Qt::StringLiterals;
using veiltest::dragTo;
using veiltest::drawShape;
using veiltest::press;
using veiltest::release;
using veiltest::settle;

// The veil's pixels as the window shows them after each paint pass: the shape's outline, its
// guide line, and nothing left of an earlier shape. Read from the window's backing store, so
// that reading does not run another paint pass.

namespace {

const QColor GuideColor(255, 0, 255);
const QColor OutlineColor(127, 0, 127);

WinTransp &veil() { return veiltest::veil(); }

// What the window shows once the pending repaint has run.
QImage shown()
{
    settle();
    const QImage image = veil().screen()->grabWindow(veil().winId()).toImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

QColor background() { return veil().palette().color(QPalette::Window); }

// The pixels an ideal segment may light: one per step along its longer axis, the nearest on
// the other axis, or either of the two where the segment passes exactly between them.
QList<QList<QPoint>> lineSteps(QPoint a, QPoint b)
{
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const bool steep = qAbs(dy) > qAbs(dx);
    const int n = steep ? qAbs(dy) : qAbs(dx);
    if (n == 0)
        return {{a}};
    QList<QList<QPoint>> steps;
    for (int i = 0; i <= n; ++i) {
        const int major = steep ? a.y() + (dy > 0 ? i : -i) : a.x() + (dx > 0 ? i : -i);
        const int num = i * (steep ? dx : dy); // offset on the minor axis, times n
        int q = num / n, r = num % n;
        if (r < 0) {
            --q;
            r += n;
        }
        const int base = steep ? a.x() : a.y();
        QList<int> minors;
        if (2 * r <= n)
            minors.append(base + q);
        if (2 * r >= n)
            minors.append(base + q + 1);
        QList<QPoint> step;
        for (int m : minors)
            step.append(steep ? QPoint(m, major) : QPoint(major, m));
        steps.append(step);
    }
    return steps;
}

bool onRectOutline(const QRect &box, QPoint p)
{
    if (!box.contains(p))
        return false;
    if (box.width() <= 2 || box.height() <= 2)
        return true;
    return p.x() == box.left() || p.x() == box.right() || p.y() == box.top() || p.y() == box.bottom();
}

QString colourText(QRgb c) { return u"(%1, %2, %3)"_s.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

struct Expected {
    QRect box;                 // the outline's box; empty: nothing drawn
    std::optional<QLine> line; // the guide line, under the outline where they meet
    // The outline: the rectangle's edges unless given.
    std::function<bool(QPoint)> outline;
};

// Empty when image shows exactly what is expected on the background.
QString mismatch(const QImage &image, const Expected &e)
{
    if (image.size() != veil().size())
        return u"image of %1 x %2"_s.arg(image.width()).arg(image.height());
    const QRgb bg = background().rgb();
    const auto isOutline = [&](QPoint p) { return e.outline ? e.outline(p) : onRectOutline(e.box, p); };
    QList<QList<QPoint>> steps;
    if (e.line)
        steps = lineSteps(e.line->p1(), e.line->p2());
    const auto onLine = [&](QPoint p) {
        for (const QList<QPoint> &step : steps)
            if (step.contains(p))
                return true;
        return false;
    };

    QStringList problems;
    const auto report = [&](QPoint p, const QString &what) {
        if (problems.size() < 6)
            problems.append(u"(%1, %2) is %3, %4"_s.arg(p.x()).arg(p.y()).arg(colourText(image.pixel(p)), what));
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint p(x, y);
            const QRgb c = image.pixel(p) & 0xFFFFFF;
            if (isOutline(p)) {
                if (c != (OutlineColor.rgb() & 0xFFFFFF))
                    report(p, u"expected the outline"_s);
            } else if (c == (GuideColor.rgb() & 0xFFFFFF)) {
                if (!onLine(p))
                    report(p, u"guide colour off the line"_s);
            } else if (c != (bg & 0xFFFFFF)) {
                report(p, u"expected the background"_s);
            }
        }
    }
    for (const QList<QPoint> &step : steps) {
        int lit = 0, visible = 0;
        for (QPoint p : step) {
            if (isOutline(p) || !image.rect().contains(p))
                continue;
            ++visible;
            lit += (image.pixel(p) & 0xFFFFFF) == (GuideColor.rgb() & 0xFFFFFF);
        }
        if (lit > 1 || (visible == step.size() && lit != 1))
            report(step.first(), u"%1 guide pixels on this step of the line"_s.arg(lit));
    }
    return problems.join(u"; "_s);
}

Expected shapeOf(const QRect &box, QPoint from, QPoint to) { return {box, QLine(from, to), {}}; }

enum class Next { NewShape, SmallerInside, Moved, Escape, ClearCommand };

} // namespace

Q_DECLARE_METATYPE(Next)

#define VERIFY_SHOWN(image, expected)                                                                                  \
    do {                                                                                                               \
        const QString problem = mismatch(image, expected);                                                             \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                              \
    } while (false)

class TestVeilPixels : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void shapes_data();
    void shapes();
    void ovalStaysInItsBox();
    void nextPassLeavesNoTrace_data();
    void nextPassLeavesNoTrace();
    void platformRepaintKeepsTheShape();
    void seeAlpha_data();
    void seeAlpha();
    void labelFollowsTheShape();
    void colourChoice();
};

void TestVeilPixels::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QCOMPARE(veil().size(), QSize(400, 300));
    // The outline's own pixels, on an opaque sheet (the offscreen backing store has no alpha
    // channel) and without the size label: seeAlpha and the label's tests look at those.
    veil().TranspWin(100);
    veil().setLabelShown(false);
    VERIFY_SHOWN(shown(), Expected{});
}

void TestVeilPixels::cleanup()
{
    if (veiltest::hasVeil() && veil().mouseDown())
        release(QPoint(1, 1));
    platform::FakePlatform &fake = veiltest::fake();
    fake.alt = fake.shift = fake.ctrl = fake.space = false;
    veiltest::resetWindows();
}

void TestVeilPixels::shapes_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QLine>("line"); // null: no guide line

    const QPoint a(100, 100);
    // clang-format off
    QTest::newRow("corner, right and down") << a << QPoint(110, 105) << false << false << QRect(100, 100, 11, 6)
                                            << QLine(a, QPoint(110, 105));
    QTest::newRow("corner, left and up") << a << QPoint(90, 95) << false << false << QRect(90, 95, 11, 6)
                                         << QLine(a, QPoint(90, 95));
    QTest::newRow("centred") << a << QPoint(110, 105) << true << false << QRect(90, 95, 21, 11)
                             << QLine(a, QPoint(109, 104));
    QTest::newRow("centred, straight down") << a << QPoint(100, 110) << true << false << QRect(100, 90, 1, 21)
                                            << QLine(a, QPoint(101, 109));
    QTest::newRow("one pixel wide") << a << QPoint(100, 150) << false << false << QRect(100, 100, 1, 51)
                                    << QLine(a, QPoint(100, 150));
    QTest::newRow("one pixel wide oval") << a << QPoint(100, 150) << false << true << QRect(100, 100, 1, 51)
                                         << QLine(a, QPoint(100, 150));
    QTest::newRow("one pixel high oval") << a << QPoint(60, 100) << false << true << QRect(60, 100, 41, 1)
                                         << QLine(a, QPoint(60, 100));
    QTest::newRow("click") << a << a << false << false << QRect(100, 100, 1, 1) << QLine();
    QTest::newRow("click with Option and Command") << a << a << true << true << QRect(100, 100, 1, 1) << QLine();
    // clang-format on
}

void TestVeilPixels::shapes()
{
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, pointer);
    QFETCH(bool, alt);
    QFETCH(bool, ctrl);
    QFETCH(QRect, box);
    QFETCH(QLine, line);
    veiltest::fake().alt = alt;
    veiltest::fake().ctrl = ctrl;
    const Expected expected{box, line.isNull() ? std::nullopt : std::optional<QLine>(line), {}};

    press(anchor);
    VERIFY_SHOWN(shown(), (Expected{QRect(anchor, QSize(1, 1)), std::nullopt, {}}));
    dragTo(pointer);
    VERIFY_SHOWN(shown(), expected);
    release(pointer);
    VERIFY_SHOWN(shown(), expected);
}

void TestVeilPixels::ovalStaysInItsBox()
{
    veiltest::fake().ctrl = true;
    const QRect box(100, 100, 41, 21);
    drawShape(QPoint(100, 100), QPoint(140, 120));
    const QImage image = shown();
    const QRgb outline = OutlineColor.rgb() & 0xFFFFFF;
    const auto isOutline = [&](QPoint p) { return image.rect().contains(p) && (image.pixel(p) & 0xFFFFFF) == outline; };

    // Round, not square: through the middles of the sides, clear of the corners.
    for (QPoint p : {QPoint(120, 100), QPoint(120, 120), QPoint(100, 110), QPoint(140, 110)})
        QVERIFY2(isOutline(p), qPrintable(u"(%1, %2)"_s.arg(p.x()).arg(p.y())));
    for (QPoint p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        QVERIFY2(!isOutline(p), qPrintable(u"corner (%1, %2)"_s.arg(p.x()).arg(p.y())));

    QList<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOutline(QPoint(x, y)))
                pixels.append(QPoint(x, y));
    for (QPoint p : pixels) {
        QVERIFY2(box.contains(p), qPrintable(u"(%1, %2) outside the box"_s.arg(p.x()).arg(p.y())));
        // Symmetric about both axes of the box.
        QVERIFY(isOutline(QPoint(240 - p.x(), p.y())));
        QVERIFY(isOutline(QPoint(p.x(), 220 - p.y())));
    }
    // One closed curve: every outline pixel reached from the first through its 8 neighbours.
    QList<QPoint> reached{pixels.first()};
    for (qsizetype i = 0; i < reached.size(); ++i)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint n = reached[i] + QPoint(dx, dy);
                if (isOutline(n) && !reached.contains(n))
                    reached.append(n);
            }
    QCOMPARE(reached.size(), pixels.size());

    // Besides the oval: the guide line (under the oval where they cross) and the background.
    VERIFY_SHOWN(image, (Expected{box, QLine(100, 100, 140, 120), [&](QPoint p) { return isOutline(p); }}));
}

void TestVeilPixels::nextPassLeavesNoTrace_data()
{
    QTest::addColumn<Next>("next");
    QTest::addColumn<QRect>("box"); // empty: nothing left
    QTest::addColumn<QLine>("line");

    // clang-format off
    QTest::newRow("another shape") << Next::NewShape << QRect(200, 150, 31, 21)
                                   << QLine(200, 150, 230, 170);
    QTest::newRow("a smaller shape inside") << Next::SmallerInside << QRect(60, 55, 11, 6)
                                            << QLine(60, 55, 70, 60);
    QTest::newRow("moved with the space bar") << Next::Moved << QRect(220, 180, 31, 21)
                                              << QLine(220, 180, 250, 200);
    QTest::newRow("erased with Escape") << Next::Escape << QRect() << QLine();
    QTest::newRow("erased by Clear") << Next::ClearCommand << QRect() << QLine();
    // clang-format on
}

void TestVeilPixels::nextPassLeavesNoTrace()
{
    QFETCH(Next, next);
    QFETCH(QRect, box);
    QFETCH(QLine, line);

    drawShape(QPoint(50, 50), QPoint(80, 70));
    VERIFY_SHOWN(shown(), shapeOf(QRect(50, 50, 31, 21), QPoint(50, 50), QPoint(80, 70)));

    switch (next) {
    case Next::NewShape:
        drawShape(QPoint(200, 150), QPoint(230, 170));
        break;
    case Next::SmallerInside:
        drawShape(QPoint(60, 55), QPoint(70, 60));
        break;
    case Next::Moved:
        veiltest::fake().space = true;
        drawShape(QPoint(250, 200), QPoint(250, 200));
        break;
    case Next::Escape:
        QTest::keyClick(&veil(), Qt::Key_Escape);
        break;
    case Next::ClearCommand:
        veiltest::menuBar().clearItem()->trigger();
        break;
    }
    const Expected expected{box, line.isNull() ? std::nullopt : std::optional<QLine>(line), {}};
    VERIFY_SHOWN(shown(), expected);
}

void TestVeilPixels::platformRepaintKeepsTheShape()
{
    drawShape(QPoint(50, 50), QPoint(80, 70));
    veiltest::fake().space = true;
    drawShape(QPoint(250, 200), QPoint(250, 200));
    veiltest::fake().space = false;
    const Expected moved = shapeOf(QRect(220, 180, 31, 21), QPoint(220, 180), QPoint(250, 200));
    VERIFY_SHOWN(shown(), moved);

    // Uncovered: a pass of its own repeats the last step, a move by zero.
    veil().update();
    VERIFY_SHOWN(shown(), moved);
    QCOMPARE(veil().memX(), qint16(220));
    QCOMPARE(veil().memY(), qint16(180));

    veil().resize(380, 290);
    VERIFY_SHOWN(shown(), moved);

    QTest::keyClick(&veil(), Qt::Key_Escape);
    VERIFY_SHOWN(shown(), Expected{});
    veil().update();
    VERIFY_SHOWN(shown(), Expected{});
}

// The veil painted with its alpha channel, as a compositor gets it.
QImage withAlpha()
{
    QImage image(veil().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    veil().render(&image);
    return image;
}

void TestVeilPixels::seeAlpha_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    // clang-format off
    QTest::newRow("5 %") << 5 << 13;
    QTest::newRow("27 %") << 27 << 69;
    QTest::newRow("60 %") << 60 << 153;
    QTest::newRow("100 %") << 100 << 255;
    // clang-format on
}

void TestVeilPixels::seeAlpha()
{
    QFETCH(int, percent);
    QFETCH(int, alpha);
    QVERIFY(veil().translucent());
    veil().setLabelShown(true);
    veil().TranspWin(qint16(percent));
    drawShape(QPoint(100, 100), QPoint(200, 150));
    QCOMPARE(veil().sheetOpacity(), percent / 100.0);
    const QImage image = withAlpha();
    const QRect label = veil().labelBox();
    QVERIFY(!label.isEmpty());

    // The sheet, inside and outside the shape, carries the slider's alpha and nothing else.
    for (QPoint p : {QPoint(5, 5), QPoint(150, 120), QPoint(399, 299), QPoint(99, 100), QPoint(201, 151)})
        QCOMPARE(qAlpha(image.pixel(p)), alpha);
    const QColor sheet = QColor::fromRgba(image.pixel(5, 5));
    const QColor bg = background();
    QVERIFY2(qAbs(sheet.red() - bg.red() * alpha / 255) <= 1, qPrintable(colourText(sheet.rgb())));
    // Outline and guide line in full colour, fully opaque.
    for (QPoint p : {QPoint(100, 100), QPoint(200, 150), QPoint(150, 100), QPoint(100, 125)})
        QCOMPARE(image.pixel(p), QColor(127, 0, 127).rgba());
    QCOMPARE(image.pixel(150, 125), QColor(255, 0, 255).rgba());
    // Every pixel of the label is opaque; its border is the label's ink and its fill the outline's.
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
    QCOMPARE(image.pixel(label.topLeft()), QColor(255, 255, 255).rgba());
    QCOMPARE(image.pixel(label.left() + 1, label.top() + 1), QColor(110, 0, 110).rgba());
}

void TestVeilPixels::labelFollowsTheShape()
{
    veil().setLabelShown(true);
    drawShape(QPoint(100, 100), QPoint(200, 150));
    const QRect shape(100, 100, 101, 51);
    const QRect label = veil().labelBox();
    QCOMPARE(label.topLeft(), shape.bottomRight() + QPoint(1 + 3, 1 + 3));
    QImage image = shown();
    QCOMPARE(QColor(image.pixel(label.left() + 1, label.top() + 1)), QColor(110, 0, 110));

    // A nudge moves it with the shape, and its old place is the sheet again.
    QTest::keyClick(&veil(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(veil().labelBox(), label.translated(10, 0));
    image = shown();
    QCOMPARE(QColor(image.pixel(label.left() + 1, label.top() + 1)), background());
    QCOMPARE(QColor(image.pixel(label.left() + 11, label.top() + 1)), QColor(110, 0, 110));

    // Near the veil's lower right corner it goes above and to the left, still off the shape.
    drawShape(QPoint(300, 250), QPoint(399, 299));
    const QRect moved = veil().labelBox();
    QVERIFY(veil().rect().contains(moved));
    QVERIFY(!moved.intersects(QRect(300, 250, 100, 50)));
    QVERIFY(moved.bottom() < 250 && moved.right() < 300);

    // Hidden with the shape, and on request.
    QTest::keyClick(&veil(), Qt::Key_Escape);
    QVERIFY(veil().labelBox().isEmpty());
    VERIFY_SHOWN(shown(), Expected{});
    drawShape(QPoint(100, 100), QPoint(200, 150));
    veil().setLabelShown(false);
    VERIFY_SHOWN(shown(), (Expected{QRect(100, 100, 101, 51), QLine(100, 100, 200, 150), {}}));
}

void TestVeilPixels::colourChoice()
{
    drawShape(QPoint(100, 100), QPoint(200, 150));
    veil().setShapeColour(Veil::ShapeColour::Cyan);
    QImage image = shown();
    QCOMPARE(QColor(image.pixel(100, 100)), Veil::fixedInk(Veil::ShapeColour::Cyan).outline);
    QCOMPARE(QColor(image.pixel(150, 125)), Veil::fixedInk(Veil::ShapeColour::Cyan).guide);
    // Automatic on the light sheet: the darkest ink.
    veil().setShapeColour(Veil::ShapeColour::Automatic);
    image = shown();
    QCOMPARE(QColor(image.pixel(100, 100)), QColor(0, 0, 0));
    veil().setShapeColour(Veil::ShapeColour::Magenta);
    VERIFY_SHOWN(shown(), (Expected{QRect(100, 100, 101, 51), QLine(100, 100, 200, 150), {}}));
}

VEIL_TEST_MAIN(TestVeilPixels)
#include "tst_veilpixels.moc"
