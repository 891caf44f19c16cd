// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/veil/WinTransp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScreen>

using namespace Qt::StringLiterals;
using veiltest::dragTo;
using veiltest::press;
using veiltest::release;
using veiltest::settle;

// How much of the veil each repaint covers: each step of the shape asks for its old and new
// boxes, the system's own repaints cover what it asks; what the window shows stays what a whole
// repaint shows. The steps run when they are asked for, every one of them, and a repaint only
// draws what they left.

namespace {

WinTransp &veil() { return veiltest::veil(); }

// The regions of the paint events the veil receives.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget &w) { w.installEventFilter(this); }
    QList<QRegion> regions;

    // The regions painted since the last call.
    QList<QRegion> take() { return std::exchange(regions, {}); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

QImage shown() { return veil().screen()->grabWindow(veil().winId()).toImage().convertToFormat(QImage::Format_RGB32); }

// The veil painted whole, for the state it is in.
QImage wholeRepaint() { return veil().grab().toImage().convertToFormat(QImage::Format_RGB32); }

QList<QRegion> one(const QRegion &r) { return {r}; }

QRegion united(const QList<QRegion> &regions)
{
    QRegion all;
    for (const QRegion &r : regions)
        all += r;
    return all;
}

QRect shownBox()
{
    const ShapeState &s = veil().shape();
    return QRect(s.RectL, s.RectT, s.RectW, s.RectH);
}

// Everything a step may change, in a form QCOMPARE can show.
QString shapeState()
{
    const ShapeState &s = veil().shape();
    return u"box %1,%2 %3x%4 radii %5,%6 plus %7%8 modes %9%10%11 anchor %12,%13 drawn %14"_s.arg(s.RectL)
        .arg(s.RectT)
        .arg(s.RectW)
        .arg(s.RectH)
        .arg(s.RayonW)
        .arg(s.RayonH)
        .arg(s.SignPlusX)
        .arg(s.SignPlusY)
        .arg(s.MemDrCentre)
        .arg(s.MemDrCarre)
        .arg(s.MemDrOval)
        .arg(veil().memX())
        .arg(veil().memY())
        .arg(bool(veil().shapeExists()));
}

// What the veil says, as it says it.
struct Said : QObject {
    QList<Readouts> readouts;
    QList<bool> shapes;
    Said()
    {
        connect(&veil(), &WinTransp::readoutsChanged, this, [this](const Readouts &r) { readouts.append(r); });
        connect(&veil(), &WinTransp::shapeChanged, this, [this](bool exists) { shapes.append(exists); });
    }
};

void setSpace(bool down) { veiltest::fake().space = down; }

enum class Cause { ShownAgain, Resized, PictureRemoved };
enum class Frame { SpaceReleasedBetweenMoves, SpacePressedAfterASize, EraseThenPress };

} // namespace

Q_DECLARE_METATYPE(Cause)
Q_DECLARE_METATYPE(Frame)

class TestVeilDamage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragRepaintsTheBoxesOnly();
    void requestsStepAtOnceRepaintsOnlyDraw();
    void everyStepOfAFrameCounts_data();
    void everyStepOfAFrameCounts();
    void systemRepaintsAll_data();
    void systemRepaintsAll();
};

void TestVeilDamage::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QCOMPARE(veil().size(), QSize(400, 300));
    // The shape's own boxes; labelIsDamagedToo adds the label's. An opaque sheet, for the
    // backing store without an alpha channel.
    veil().setLabelShown(false);
    veil().TranspWin(100);
    settle();
}

void TestVeilDamage::cleanup()
{
    setSpace(false);
    if (veiltest::hasVeil() && veil().mouseDown())
        release(QPoint(1, 1));
    veiltest::resetWindows();
}

void TestVeilDamage::dragRepaintsTheBoxesOnly()
{
    PaintRegions paints(veil());
    const auto step = [&](const QList<QRegion> &expected) {
        settle();
        QCOMPARE(paints.take(), expected);
        QCOMPARE(shown(), wholeRepaint());
        paints.take(); // the whole repaint's own pass
    };
    // Stops at the first step that fails: the later ones build on it.
#define STEP(expected)                                                                                                 \
    do {                                                                                                               \
        step(expected);                                                                                                \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

    // A repaint of the showing may still come on a loaded machine: not part of the drag.
    settle();
    paints.take();
    press(QPoint(100, 100));
    STEP(one(QRect(100, 100, 1, 1)));
    dragTo(QPoint(150, 120));
    STEP(one(QRect(100, 100, 51, 21)));
    // Across the anchor: two boxes, not their bounds.
    dragTo(QPoint(90, 95));
    STEP(one(QRegion(100, 100, 51, 21) | QRegion(90, 95, 11, 6)));
    // Several moves before one repaint: each steps, the repaint covers every box asked for.
    dragTo(QPoint(130, 140));
    dragTo(QPoint(120, 110));
    STEP(one(QRegion(90, 95, 11, 6) | QRegion(100, 100, 31, 41)));
    release(QPoint(120, 110));
    STEP(one(QRect(100, 100, 21, 11)));
    // Half beyond the right edge: the part inside the veil.
    veil().EffDessForm(PaintRequest::move(410, 295));
    STEP(one(QRegion(100, 100, 21, 11) | QRegion(390, 285, 10, 11)));
    veil().EffDessForm(PaintRequest::erase());
    STEP(one(QRect(390, 285, 10, 11)));
    // Nothing shown before or after: carried out, and nothing to repaint.
    veil().EffDessForm(PaintRequest::erase());
    QVERIFY(!veil().framePending());
    settle();
    QCOMPARE(paints.take(), QList<QRegion>());
    QVERIFY(!veil().shapeExists());
#undef STEP
}

void TestVeilDamage::requestsStepAtOnceRepaintsOnlyDraw()
{
    Said said;
    press(QPoint(100, 100));
    dragTo(QPoint(150, 120));
    // No repaint has run yet: the shape, its readouts and the menus already follow.
    QCOMPARE(shownBox(), QRect(100, 100, 51, 21));
    QCOMPARE(said.readouts.size(), 2);
    QCOMPARE(said.readouts.last(), (Readouts{u"51, 21"_s, u"55"_s, u"-22\u00B0"_s}));
    QCOMPARE(said.shapes, QList<bool>{true});
    release(QPoint(150, 120));
    settle();

    // Painted again, whole or in part, synchronously or not: nothing changes, nothing is said.
    said.readouts.clear();
    said.shapes.clear();
    const QString before = shapeState();
    veil().repaint();
    veil().repaint(QRect(95, 95, 20, 20));
    veil().update();
    settle();
    wholeRepaint();
    QCOMPARE(shapeState(), before);
    QCOMPARE(said.readouts.size(), 0);
    QCOMPARE(said.shapes.size(), 0);
    QCOMPARE(shown(), wholeRepaint());
}

void TestVeilDamage::everyStepOfAFrameCounts_data()
{
    QTest::addColumn<Frame>("frame");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QRegion>("repainted");
    QTest::addColumn<QList<bool>>("shapes");

    // Each row starts from the box 100, 100, 51 x 21 dragged to the lower right.
    const QRegion old(100, 100, 51, 21);
    // Moved by the dragged corner to (200, 200): anchor 150, 180; then sized from there.
    // clang-format off
    QTest::newRow("space released between two moves")
        << Frame::SpaceReleasedBetweenMoves << QRect(150, 180, 61, 26) << QPoint(150, 180) << u"61, 26"_s
        << (old | QRegion(150, 180, 61, 26)) << QList<bool>{};
    // clang-format on
    // Sized across the anchor, then moved by its top-left corner.
    // clang-format off
    QTest::newRow("space pressed after a size")
        << Frame::SpacePressedAfterASize << QRect(50, 50, 11, 6) << QPoint(60, 55) << u"11, 6"_s
        << (old | QRegion(90, 95, 11, 6) | QRegion(50, 50, 11, 6)) << QList<bool>{};
    QTest::newRow("erased, then a new press") << Frame::EraseThenPress << QRect(200, 150, 1, 1) << QPoint(200, 150)
                                              << u"1, 1"_s << (old | QRegion(200, 150, 1, 1))
                                              << QList<bool>{false, true};
    // clang-format on
}

// Requests faster than frames: each is carried out in its order, the repaint covers all of
// them, and the window ends as a whole repaint shows the last.
void TestVeilDamage::everyStepOfAFrameCounts()
{
    QFETCH(Frame, frame);
    QFETCH(QRect, box);
    QFETCH(QPoint, anchor);
    QFETCH(QString, size);
    QFETCH(QRegion, repainted);
    QFETCH(QList<bool>, shapes);

    press(QPoint(100, 100));
    dragTo(QPoint(150, 120));
    if (frame == Frame::EraseThenPress)
        release(QPoint(150, 120));
    settle();
    wholeRepaint(); // a frame has just gone out: what follows waits for the next

    PaintRegions paints(veil());
    Said said;
    switch (frame) {
    case Frame::SpaceReleasedBetweenMoves:
        setSpace(true);
        dragTo(QPoint(200, 200));
        setSpace(false);
        dragTo(QPoint(210, 205));
        break;
    case Frame::SpacePressedAfterASize:
        dragTo(QPoint(90, 95));
        setSpace(true);
        dragTo(QPoint(50, 50));
        break;
    case Frame::EraseThenPress: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&veil(), &escape);
        press(QPoint(200, 150));
        break;
    }
    }
    settle();

    QCOMPARE(shownBox(), box);
    QCOMPARE(QPoint(veil().memX(), veil().memY()), anchor);
    QVERIFY(!said.readouts.isEmpty());
    QCOMPARE(said.readouts.last().size, size);
    QCOMPARE(said.shapes, shapes);
    QCOMPARE(united(paints.take()), repainted);
    QCOMPARE(shown(), wholeRepaint());
}

void TestVeilDamage::systemRepaintsAll_data()
{
    QTest::addColumn<Cause>("cause");
    // clang-format off
    QTest::newRow("shown again") << Cause::ShownAgain;
    QTest::newRow("resized") << Cause::Resized;
    QTest::newRow("picture removed") << Cause::PictureRemoved;
    // clang-format on
}

void TestVeilDamage::systemRepaintsAll()
{
    QFETCH(Cause, cause);
    press(QPoint(100, 100));
    dragTo(QPoint(150, 120));
    settle();

    PaintRegions paints(veil());
    switch (cause) {
    case Cause::ShownAgain:
        veil().hide();
        settle();
        veil().show();
        QVERIFY(QTest::qWaitForWindowExposed(&veil()));
        break;
    case Cause::Resized:
        veil().resize(420, 310);
        break;
    case Cause::PictureRemoved:
        veil().EffImgDeFond();
        break;
    }
    settle();
    QVERIFY(!paints.regions.isEmpty());
    QCOMPARE(paints.regions.last(), QRegion(veil().rect()));
    QCOMPARE(shown(), wholeRepaint());
    // The drag goes on from where it was.
    dragTo(QPoint(160, 130));
    settle();
    QCOMPARE(paints.regions.last(), QRegion(100, 100, 61, 31));
}

VEIL_TEST_MAIN(TestVeilDamage)
#include "tst_veildamage.moc"
