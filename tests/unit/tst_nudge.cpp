// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Geometry.h"
#include "core/veil/Nudge.h"
#include "core/veil/Measurement.h"

#include <QPoint>
#include <QRect>
#include <QTest>

// The arrow keys' requests, carried out by the paint pass as the veil runs it: the box, the
// anchor and the readouts after a shape drawn by a drag, then one or more arrows.

namespace {

enum Key { NoKey = 0, Shift = 1, Option = 2, Command = 4 };

// An arrow: a move by (dx, dy), or (size) a change of the sides by (dx, dy).
struct Arrow {
    bool size;
    int dx, dy;
};

struct Shape {
    ShapeState s;
    qint16 memX, memY;
    bool drawn = true;
    Readouts texts;

    // One step as the veil runs it, on this shape.
    void step(const PaintRequest &r)
    {
        Measurement m{s, memX, memY, drawn};
        m = Veil::step(m, r);
        drawn = m.exists;
        s = m.shape;
        memX = m.MemX;
        memY = m.MemY;
        texts = Veil::readouts(s);
    }
};

Shape drag(QPoint anchor, QPoint pointer, int keys)
{
    Shape shape{{}, qint16(anchor.x()), qint16(anchor.y())};
    const PaintRequest r = PaintRequest::resize(qint16(pointer.x()), qint16(pointer.y()),
                                                {bool(keys & Option), bool(keys & Shift), bool(keys & Command)});
    shape.step(r);
    return shape;
}

void press(Shape &shape, Arrow arrow)
{
    const PaintRequest r = arrow.size ? Veil::nudgeSize(shape.s, shape.memX, shape.memY, arrow.dx, arrow.dy)
                                      : Veil::nudgeMove(shape.s, arrow.dx, arrow.dy);
    shape.step(r);
}

} // namespace

Q_DECLARE_METATYPE(Arrow)

class TestNudge : public QObject {
    Q_OBJECT

private slots:
    void arrows_data();
    void arrows();
    void repeatedPassesChangeNothingMore();
    void movesStopAtTheCoordinateLimits();
};

void TestNudge::arrows_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("keys");
    QTest::addColumn<QList<Arrow>>("arrows");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("newAnchor");
    QTest::addColumn<QStringList>("texts");

    const QPoint a(100, 100);
    const QPoint rightDown(110, 105), leftUp(90, 95);
    const auto move = [](int dx, int dy) { return Arrow{false, dx, dy}; };
    const auto size = [](int dx, int dy) { return Arrow{true, dx, dy}; };

    // Moves: box and anchor go together, the readouts stay, whatever the drag's direction.
    // clang-format off
    QTest::newRow("right, after a drag right and down")
        << a << rightDown << int(NoKey) << QList{move(1, 0)} << QRect(101, 100, 11, 6) << QPoint(101, 100)
        << QStringList{"11, 6", "13", "-28°"};
    QTest::newRow("ten up, after a drag left and up")
        << a << leftUp << int(NoKey) << QList{move(0, -10)} << QRect(90, 85, 11, 6) << QPoint(100, 90)
        << QStringList{"11, 6", "13", "152°"};
    QTest::newRow("left then down then right then up: back where it was")
        << a << leftUp << int(NoKey) << QList{move(-1, 0), move(0, 10), move(1, 0), move(0, -10)}
        << QRect(90, 95, 11, 6) << a << QStringList{"11, 6", "13", "152°"};
    // clang-format on
    // The square's box is smaller than the drag: the box moves, not the pointer's place.
    // clang-format off
    QTest::newRow("a square moves by its own box")
        << a << rightDown << int(Shift) << QList{move(10, 0)} << QRect(110, 100, 6, 6) << QPoint(110, 100)
        << QStringList{"6, 6", "8", "-45°"};
    QTest::newRow("a centred shape moves with its centre")
        << a << rightDown << int(Option) << QList{move(-1, 1)} << QRect(89, 96, 21, 11) << QPoint(99, 101)
        << QStringList{"21, 11", "24", "-27°"};
    QTest::newRow("a one-pixel shape")
        << a << a << int(NoKey) << QList{move(1, 1)} << QRect(101, 101, 1, 1) << QPoint(101, 101)
        << QStringList{"1, 1", "1", "90°"};
    // clang-format on

    // Sizes: the anchor stays, the far side goes.
    // clang-format off
    QTest::newRow("wider, after a drag right and down")
        << a << rightDown << int(NoKey) << QList{size(1, 0)} << QRect(100, 100, 12, 6) << a
        << QStringList{"12, 6", "13", "-26°"};
    QTest::newRow("ten lower, after a drag right and down")
        << a << rightDown << int(NoKey) << QList{size(0, 10)} << QRect(100, 100, 11, 16) << a
        << QStringList{"11, 16", "19", "-55°"};
    QTest::newRow("wider, after a drag left and up: it grows leftward")
        << a << leftUp << int(NoKey) << QList{size(1, 0)} << QRect(89, 95, 12, 6) << a
        << QStringList{"12, 6", "13", "154°"};
    QTest::newRow("less high, after a drag left and up: the top comes down")
        << a << leftUp << int(NoKey) << QList{size(0, -1)} << QRect(90, 96, 11, 5) << a
        << QStringList{"11, 5", "12", "156°"};
    QTest::newRow("never narrower than a pixel")
        << a << rightDown << int(NoKey) << QList{size(-10, 0), size(-1, 0)} << QRect(100, 100, 1, 6) << a
        << QStringList{"1, 6", "6", "-90°"};
    QTest::newRow("a square is held square no longer")
        << a << rightDown << int(Shift) << QList{size(1, 0)} << QRect(100, 100, 7, 6) << a
        << QStringList{"7, 6", "9", "-40°"};
    QTest::newRow("a square drawn left and up grows from its anchor")
        << a << leftUp << int(Shift) << QList{size(0, 1)} << QRect(95, 94, 6, 7) << a
        << QStringList{"6, 7", "9", "131°"};
    QTest::newRow("a centred shape changes both sides of its centre")
        << a << rightDown << int(Option) << QList{size(1, 0)} << QRect(89, 95, 23, 11) << a
        << QStringList{"23, 11", "25", "-25°"};
    QTest::newRow("a centred shape down to its centre's pixel")
        << a << rightDown << int(Option) << QList{size(0, -10)} << QRect(90, 100, 21, 1) << a
        << QStringList{"21, 1", "21", "2°"};
    QTest::newRow("an oval stays an oval")
        << a << rightDown << int(Command) << QList{size(-1, -1)} << QRect(100, 100, 10, 5) << a
        << QStringList{"10, 5", "11", "-26°"};
    // clang-format on

    // Moves and sizes one after another.
    // clang-format off
    QTest::newRow("moved, then wider: from the moved anchor")
        << a << rightDown << int(NoKey) << QList{move(10, 10), size(1, 1)} << QRect(110, 110, 12, 7)
        << QPoint(110, 110) << QStringList{"12, 7", "14", "-30°"};
    // clang-format on
}

void TestNudge::arrows()
{
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, pointer);
    QFETCH(int, keys);
    QFETCH(QList<Arrow>, arrows);
    QFETCH(QRect, box);
    QFETCH(QPoint, newAnchor);
    QFETCH(QStringList, texts);

    Shape shape = drag(anchor, pointer, keys);
    const bool oval = shape.s.MemDrOval;
    for (const Arrow &arrow : arrows)
        press(shape, arrow);

    QCOMPARE(QRect(shape.s.RectL, shape.s.RectT, shape.s.RectW, shape.s.RectH), box);
    QCOMPARE(QPoint(shape.memX, shape.memY), newAnchor);
    QCOMPARE((QStringList{shape.texts.size, shape.texts.diagonal, shape.texts.angle}), texts);
    QVERIFY(shape.drawn);
    QCOMPARE(shape.s.MemDrOval, oval);
    QCOMPARE(shape.s.MemDrCentre, bool(keys & Option));
}

void TestNudge::repeatedPassesChangeNothingMore()
{
    // After arrows, a platform repaint repeats the last request: nothing may move again.
    Shape shape = drag(QPoint(100, 100), QPoint(90, 95), NoKey);
    const PaintRequest r = Veil::nudgeMove(shape.s, 1, 0);
    for (int pass = 0; pass < 3; ++pass)
        shape.step(r);
    QCOMPARE(QRect(shape.s.RectL, shape.s.RectT, shape.s.RectW, shape.s.RectH), QRect(91, 95, 11, 6));

    const PaintRequest grow = Veil::nudgeSize(shape.s, shape.memX, shape.memY, 0, 1);
    for (int pass = 0; pass < 3; ++pass)
        shape.step(grow);
    QCOMPARE(QRect(shape.s.RectL, shape.s.RectT, shape.s.RectW, shape.s.RectH), QRect(91, 94, 11, 7));
}

void TestNudge::movesStopAtTheCoordinateLimits()
{
    Shape shape = drag(QPoint(32760, 32760), QPoint(32766, 32766), NoKey);
    press(shape, {false, 10, 10});
    // The far corner stops at the last coordinate instead of wrapping round to the other side.
    QCOMPARE(QRect(shape.s.RectL, shape.s.RectT, shape.s.RectW, shape.s.RectH), QRect(32761, 32761, 7, 7));
    press(shape, {true, 10, 0});
    QCOMPARE(shape.s.RectW, qint16(7));
    QCOMPARE(shape.s.RectL, qint16(32761));
}

QTEST_APPLESS_MAIN(TestNudge)
#include "tst_nudge.moc"
