// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

#include <QAction>

using namespace Qt::StringLiterals;
using veiltest::dragTo;
using veiltest::drawShape;
using veiltest::hover;
using veiltest::press;
using veiltest::release;
using veiltest::settle;

// The veil's mouse and key tracking driven through the real widget, with the keyboard state
// scripted in the platform double; checked through the panel's labels after each paint pass.

namespace {

const QStringList Waiting{u"\u2026, \u2026"_s, u"\u2026"_s, u"\u2026\u00B0"_s};

// Both accessors go through the shared test harness, so every call reaches the veil and panel that
// init() opened for the current test.
WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }

// Only the fake platform's flags change here, and no key event is sent; the veil sees the new
// state when it next reads the keyboard on a mouse event. cleanup() clears all four so a held key
// never carries into the next test.
void setKeys(bool alt, bool shift, bool ctrl, bool space)
{
    platform::FakePlatform &fake = veiltest::fake();
    fake.alt = alt;
    fake.shift = shift;
    fake.ctrl = ctrl;
    fake.space = space;
}

// The size, diagonal and angle labels, in that order, taken as one list so a failing QCOMPARE
// shows all three together.
QStringList readouts()
{
    return {panel().StTextTaillRect()->text(), panel().StTextDiagRect()->text(), panel().StTextAngRect()->text()};
}

QString coordinates() { return panel().StTextCoordMouse()->text(); }

// The last request given to the paint pass, in a form QCOMPARE can show.
QString request()
{
    // The request is read without settling, so it shows what the last event asked the paint pass
    // to do. Putting the position and all five flags in one string lets tests check that an event
    // left the request untouched.
    const PaintRequest &r = veil().paintRequest();
    return u"%1,%2 centre %3 square %4 oval %5 move %6 erase %7"_s.arg(r.P_Xnbre)
        .arg(r.P_Ynbre)
        .arg(r.P_DrapCentre)
        .arg(r.P_DrapCarre)
        .arg(r.P_DrapOval)
        .arg(r.P_DrapQueDepl)
        .arg(r.P_DrapQueEff);
}

// Counts the paint passes the platform delivers to a widget.
class PaintCounter : public QObject {
public:
    // Counting starts when the filter is installed, so a counter made after settle() misses the
    // paints that were already pending.
    explicit PaintCounter(QWidget &w) { w.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Each Paint event adds one. Returning false lets the widget still paint.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// A missing item reads as disabled here; clearCommand() checks separately that the item exists.
bool clearEnabled()
{
    QAction *clear = veiltest::menuBar().clearItem();
    return clear && clear->isEnabled();
}

} // namespace

// Each slot runs between init() and cleanup(), on a fresh 400 x 300 windowed veil with no shape
// drawn.
class TestVeilTracking : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stateAfterOpening();
    void coordinatesFollowThePointer();
    void clickWithoutDrag();
    void readoutsOfDrags_data();
    void readoutsOfDrags();
    void keysChangedDuringTheDrag_data();
    void keysChangedDuringTheDrag();
    void spaceAtPressWithoutShapeStartsOne();
    void spaceAtPressWithShapeMovesIt();
    void spaceDuringTheDragMovesThenSizesAgain();
    void keys_data();
    void keys();
    void clearCommand();
};

void TestVeilTracking::init()
{
    veiltest::startWithWindowedVeil();
    // The pointer positions and readouts in the tables assume this size, so any other size fails
    // here first.
    QCOMPARE(veil().size(), QSize(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
}

void TestVeilTracking::cleanup()
{
    // A failed check may leave the test's mouse button down.
    if (veiltest::hasVeil() && veil().mouseDown())
        release(QPoint(1, 1));
    // The key flags are cleared before the windows are reset, so the next test starts with no key
    // held.
    setKeys(false, false, false, false);
    veiltest::resetWindows();
}

void TestVeilTracking::stateAfterOpening()
{
    // init() processed events while waiting for the window: read what the opening left.
    QCOMPARE(veil().memX(), qint16(-1));
    QCOMPARE(veil().memY(), qint16(-1));
    QVERIFY(!veil().mouseDown());
    QVERIFY(!veil().shapeExists());
    // The request opening leaves behind asks only for an erase, at 20,20, with no other flag set.
    QCOMPARE(request(), u"20,20 centre 0 square 0 oval 0 move 0 erase 1"_s);
    settle();
    // With no shape, every readout shows an ellipsis in place of its number.
    QCOMPARE(readouts(), Waiting);
    QVERIFY(!clearEnabled());
}

void TestVeilTracking::coordinatesFollowThePointer()
{
    const QString before = request();
    settle();
    // The counter is attached only after settle(), so the opening's own paints are not counted.
    PaintCounter paints(veil());
    hover(QPoint(125, 40));
    QCOMPARE(coordinates(), u"125, 40"_s);
    // A move without the button only rewrites the label.
    QCOMPARE(request(), before);
    settle();
    QCOMPARE(paints.count, 0);
    QCOMPARE(readouts(), Waiting);
    QVERIFY(!veil().shapeExists());

    press(QPoint(10, 20));
    QCOMPARE(coordinates(), u"10, 20"_s);
    settle();
    // The press is the first event here that makes the veil paint.
    QCOMPARE(paints.count, 1);
    // Coordinates follow the pointer even past the veil's edges, into negative values or beyond
    // 400 x 300.
    dragTo(QPoint(-5, 0));
    QCOMPARE(coordinates(), u"-5, 0"_s);
    dragTo(QPoint(0, 300));
    QCOMPARE(coordinates(), u"0, 300"_s);
    release(QPoint(430, -12));
    QCOMPARE(coordinates(), u"430, -12"_s);
    settle();
    // From the press at 10,20 to the release at 430,-12, both ends count: 430 - 10 + 1 = 421 wide
    // and 20 + 12 + 1 = 33 high. The diagonal, sqrt(421² + 33²) ≈ 422.3, shows as 422.
    QCOMPARE(readouts(), (QStringList{u"421, 33"_s, u"422"_s, u"4\u00B0"_s}));
}

void TestVeilTracking::clickWithoutDrag()
{
    press(QPoint(120, 80));
    QVERIFY(veil().mouseDown());
    release(QPoint(120, 80));
    QCOMPARE(veil().memX(), qint16(120));
    QCOMPARE(veil().memY(), qint16(80));
    QVERIFY(veil().shapeExists());
    QVERIFY(!veil().mouseDown());
    settle();
    // A press and release on the same pixel still leaves a shape, one pixel square, anchored
    // there.
    QCOMPARE(readouts(), (QStringList{u"1, 1"_s, u"1"_s, u"90\u00B0"_s}));
    QCOMPARE(coordinates(), u"120, 80"_s);
    QVERIFY(veil().shapeExists());
}

void TestVeilTracking::readoutsOfDrags_data()
{
    // Each row gives the press point, the pointer point, the keys held from press to release, and
    // the three readouts expected.
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QStringList>("texts");

    const QPoint a(100, 100);
    // clang-format off
    QTest::newRow("corner") << a << QPoint(110, 105) << false << false << false
                            << QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s};
    // With Shift, both sides take the shorter one: 11 x 6 becomes 6 x 6.
    QTest::newRow("square") << a << QPoint(110, 105) << false << true << false
                            << QStringList{u"6, 6"_s, u"8"_s, u"-45°"_s};
    QTest::newRow("square, left and up") << a << QPoint(90, 95) << false << true << false
                                         << QStringList{u"6, 6"_s, u"8"_s, u"135°"_s};
    // With Alt, the anchor is the centre: 10 pixels either side plus the centre gives 21, and 5
    // either side gives 11.
    QTest::newRow("centred") << a << QPoint(110, 105) << true << false << false
                             << QStringList{u"21, 11"_s, u"24"_s, u"-27°"_s};
    QTest::newRow("centred square") << a << QPoint(110, 105) << true << true << false
                                    << QStringList{u"11, 11"_s, u"16"_s, u"-45°"_s};
    // Ctrl marks the shape as an oval but leaves every number as in the plain corner row.
    QTest::newRow("oval changes no number") << a << QPoint(110, 105) << false << false << true
                                            << QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s};
    QTest::newRow("centred square oval") << a << QPoint(110, 105) << true << true << true
                                         << QStringList{u"11, 11"_s, u"16"_s, u"-45°"_s};
    // Even when the pointer has not moved, the single pixel still gets an angle.
    QTest::newRow("no move with Shift") << a << a << false << true << false
                                        << QStringList{u"1, 1"_s, u"1"_s, u"135°"_s};
    QTest::newRow("left along the row") << a << QPoint(90, 100) << false << false << false
                                        << QStringList{u"11, 1"_s, u"11"_s, u"175°"_s};
    QTest::newRow("straight down") << a << QPoint(100, 150) << false << false << false
                                   << QStringList{u"1, 51"_s, u"51"_s, u"-90°"_s};
    QTest::newRow("from the veil's corner") << QPoint(0, 0) << QPoint(100, 100) << false << false << false
                                            << QStringList{u"101, 101"_s, u"143"_s, u"-45°"_s};
    // clang-format on
}

void TestVeilTracking::readoutsOfDrags()
{
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, pointer);
    QFETCH(bool, alt);
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    QFETCH(QStringList, texts);
    setKeys(alt, shift, ctrl, false);

    // The keys are set before the press, so the press, the drag and the release all read the same
    // state.
    press(anchor);
    settle();
    // Right after the press the shape is one pixel square, whatever keys are held.
    QCOMPARE(readouts().first(), u"1, 1"_s);
    dragTo(pointer);
    settle();
    QCOMPARE(readouts(), texts);
    QCOMPARE(coordinates(), u"%1, %2"_s.arg(pointer.x()).arg(pointer.y()));
    release(pointer);
    settle();
    QCOMPARE(readouts(), texts);
    // The anchor stays at the press point even for a centred shape.
    QCOMPARE(veil().memX(), qint16(anchor.x()));
    QCOMPARE(veil().memY(), qint16(anchor.y()));
    QCOMPARE(veil().shape().MemDrOval, ctrl);
}

void TestVeilTracking::keysChangedDuringTheDrag_data()
{
    QTest::addColumn<bool>("alt"); // the key changed: Option, else Shift
    // Each of the three flags gives the key's state at one step. Each after-value is the size
    // readout once that step has been painted; afterPress is read after a first drag to the same
    // point.
    QTest::addColumn<bool>("atPress");
    QTest::addColumn<bool>("atDrag");
    QTest::addColumn<bool>("atRelease");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("afterDrag");
    QTest::addColumn<QString>("afterRelease");

    // clang-format off
    QTest::newRow("Shift pressed after the press") << false << false << true << true << u"11, 6"_s << u"6, 6"_s
                                                   << u"6, 6"_s;
    QTest::newRow("Shift pressed after the press, released before the release")
        << false << false << true << false << u"11, 6"_s << u"6, 6"_s << u"11, 6"_s;
    QTest::newRow("Shift held at the press, released before the release")
        << false << true << true << false << u"6, 6"_s << u"6, 6"_s << u"11, 6"_s;
    QTest::newRow("Shift held at the press, released during the drag")
        << false << true << false << false << u"6, 6"_s << u"11, 6"_s << u"11, 6"_s;
    QTest::newRow("Option pressed during the drag") << true << false << true << true << u"11, 6"_s << u"21, 11"_s
                                                    << u"21, 11"_s;
    QTest::newRow("Option released before the release") << true << true << true << false << u"21, 11"_s
                                                        << u"21, 11"_s << u"11, 6"_s;
    // clang-format on
}

void TestVeilTracking::keysChangedDuringTheDrag()
{
    QFETCH(bool, alt);
    QFETCH(bool, atPress);
    QFETCH(bool, atDrag);
    QFETCH(bool, atRelease);
    QFETCH(QString, afterPress);
    QFETCH(QString, afterDrag);
    QFETCH(QString, afterRelease);
    // The test holds a reference to one fake flag, so a single code path drives either Alt or
    // Shift.
    bool &key = alt ? veiltest::fake().alt : veiltest::fake().shift;
    const QPoint pointer(110, 105);

    key = atPress;
    press(QPoint(100, 100));
    dragTo(pointer);
    settle();
    QCOMPARE(readouts().first(), afterPress);

    // The key alone changes nothing until the next mouse event reads it.
    key = atDrag;
    // Forcing a repaint with no mouse event shows that painting alone does not pick up the new key
    // state.
    veil().update();
    settle();
    QCOMPARE(readouts().first(), afterPress);
    dragTo(pointer);
    settle();
    QCOMPARE(readouts().first(), afterDrag);

    key = atRelease;
    release(pointer);
    settle();
    QCOMPARE(readouts().first(), afterRelease);
    // The shape keeps the key state read at the release, not the one read at the press.
    QCOMPARE(alt ? veil().shape().MemDrCentre : veil().shape().MemDrCarre, atRelease);
}

void TestVeilTracking::spaceAtPressWithoutShapeStartsOne()
{
    setKeys(false, false, false, true);
    press(QPoint(50, 60));
    QCOMPARE(veil().memX(), qint16(50));
    QCOMPARE(veil().memY(), qint16(60));
    QVERIFY(veil().shapeExists());
    // With no shape to move, the press makes a shape at the pointer, and the request carries no
    // move flag.
    QCOMPARE(request(), u"50,60 centre 0 square 0 oval 0 move 0 erase 0"_s);
    settle();
    QCOMPARE(readouts(), (QStringList{u"1, 1"_s, u"1"_s, u"90°"_s}));

    // Space still held: the new one-pixel shape follows the pointer.
    dragTo(QPoint(70, 90));
    settle();
    // The anchor goes with the pointer to 70,90 while the size stays one pixel.
    QCOMPARE(veil().memX(), qint16(70));
    QCOMPARE(veil().memY(), qint16(90));
    QCOMPARE(readouts(), (QStringList{u"1, 1"_s, u"1"_s, u"90°"_s}));
    release(QPoint(70, 90));
    settle();
    QCOMPARE(veil().memX(), qint16(70));
    QCOMPARE(veil().memY(), qint16(90));
    QVERIFY(!veil().mouseDown());
}

void TestVeilTracking::spaceAtPressWithShapeMovesIt()
{
    // This leaves an 11 x 6 shape anchored at 100,100, its far corner at 110,105.
    drawShape(QPoint(100, 100), QPoint(110, 105));
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));

    setKeys(false, false, false, true);
    press(QPoint(200, 200));
    // The press itself moves the anchor, before any repaint.
    QCOMPARE(veil().memX(), qint16(190));
    QCOMPARE(veil().memY(), qint16(195));
    // The move flag is set and no erase is asked for, so the shape is moved rather than redrawn
    // from nothing.
    QCOMPARE(request(), u"200,200 centre 0 square 0 oval 0 move 1 erase 0"_s);
    QCOMPARE(coordinates(), u"200, 200"_s);
    settle();
    QCOMPARE(veil().memX(), qint16(190));
    QCOMPARE(veil().memY(), qint16(195));
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));

    // Space released before the button: the release sizes from the moved anchor.
    setKeys(false, false, false, false);
    release(QPoint(200, 200));
    settle();
    QCOMPARE(veil().memX(), qint16(190));
    QCOMPARE(veil().memY(), qint16(195));
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));
    QVERIFY(!veil().mouseDown());
    QVERIFY(veil().shapeExists());
}

void TestVeilTracking::spaceDuringTheDragMovesThenSizesAgain()
{
    press(QPoint(100, 100));
    dragTo(QPoint(90, 95));
    settle();
    // Dragged from 100,100 to 90,95, the shape runs left and up; its size is still 11 x 6.
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"152°"_s}));

    setKeys(false, false, false, true);
    dragTo(QPoint(50, 50));
    settle();
    // Dragged leftward and up: the box's top-left comes to the pointer.
    QCOMPARE(veil().memX(), qint16(60));
    QCOMPARE(veil().memY(), qint16(55));
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"152°"_s}));

    setKeys(false, false, false, false);
    dragTo(QPoint(40, 45));
    settle();
    // With Space up, the size is taken from the moved anchor: 60 - 40 + 1 = 21 and 55 - 45 + 1 =
    // 11.
    QCOMPARE(readouts(), (QStringList{u"21, 11"_s, u"24"_s, u"153°"_s}));
    release(QPoint(40, 45));
    settle();
    QCOMPARE(veil().memX(), qint16(60));
    QCOMPARE(veil().memY(), qint16(55));
}

namespace {
// What is on the veil when the key is pressed; in AfterErase, one Escape has already erased a
// shape.
enum class Situation { ShapeShown, ButtonDown, NoShape, AfterErase };
}
Q_DECLARE_METATYPE(Situation)

void TestVeilTracking::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<bool>("erases");

    // clang-format off
    QTest::newRow("Escape, shape shown") << int(Qt::Key_Escape) << Situation::ShapeShown << true;
    QTest::newRow("Backspace, shape shown") << int(Qt::Key_Backspace) << Situation::ShapeShown << true;
    // Escape cancels a drag that is under way, while Backspace leaves it running.
    QTest::newRow("Escape, button down: the drag is cancelled") << int(Qt::Key_Escape) << Situation::ButtonDown
                                                                << true;
    QTest::newRow("Backspace, button down") << int(Qt::Key_Backspace) << Situation::ButtonDown << false;
    QTest::newRow("Escape, nothing drawn") << int(Qt::Key_Escape) << Situation::NoShape << false;
    QTest::newRow("Backspace, nothing drawn") << int(Qt::Key_Backspace) << Situation::NoShape << false;
    // Once the shape is gone, a second Escape has nothing left to erase.
    QTest::newRow("second Escape") << int(Qt::Key_Escape) << Situation::AfterErase << false;
    QTest::newRow("forward Delete") << int(Qt::Key_Delete) << Situation::ShapeShown << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << Situation::ShapeShown << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << Situation::ShapeShown << false;
    QTest::newRow("letter") << int(Qt::Key_E) << Situation::ShapeShown << false;
    // clang-format on
}

void TestVeilTracking::keys()
{
    QFETCH(int, key);
    QFETCH(Situation, situation);
    QFETCH(bool, erases);

    switch (situation) {
    case Situation::ShapeShown:
        drawShape(QPoint(100, 100), QPoint(110, 105));
        break;
    case Situation::ButtonDown:
        press(QPoint(100, 100));
        dragTo(QPoint(110, 105));
        settle();
        break;
    case Situation::NoShape:
        settle();
        break;
    case Situation::AfterErase:
        drawShape(QPoint(100, 100), QPoint(110, 105));
        QTest::keyClick(&veil(), Qt::Key_Escape);
        settle();
        QCOMPARE(readouts(), Waiting);
        break;
    }
    // The state is taken after the setup, so each check compares against the situation the key
    // met.
    const QString requestBefore = request();
    const QStringList readoutsBefore = readouts();
    const bool drawnBefore = veil().shapeExists();

    QTest::keyClick(&veil(), Qt::Key(key));
    // A key that erases nothing must leave the request as it was, checked before any repaint can
    // run.
    if (!erases)
        QCOMPARE(request(), requestBefore);
    settle();

    if (erases) {
        QCOMPARE(readouts(), Waiting);
        QVERIFY(!veil().shapeExists());
    } else {
        QCOMPARE(readouts(), readoutsBefore);
        QCOMPARE(veil().shapeExists(), drawnBefore);
    }
    if (situation == Situation::ButtonDown) {
        // Cancelled, the drag is over for the program: its release draws nothing.
        QCOMPARE(veil().mouseDown(), !erases);
        release(QPoint(110, 105));
        settle();
        // A drag that Backspace left running ends at the release with its full 11 x 6 size.
        QCOMPARE(readouts(), (erases ? Waiting : QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));
    }
}

void TestVeilTracking::clearCommand()
{
    QAction *clear = veiltest::menuBar().clearItem();
    QVERIFY(clear);
    QVERIFY(!clearEnabled());

    // Clear stays disabled while the button is down, even once a shape is being drawn.
    press(QPoint(100, 100));
    QVERIFY(!clearEnabled());
    dragTo(QPoint(110, 105));
    settle();
    QVERIFY(!clearEnabled());
    release(QPoint(110, 105));
    // Clear is enabled at the release itself, before any repaint.
    QVERIFY(clearEnabled());

    // A new drag over a shown shape: disabled again while the button is down.
    press(QPoint(150, 150));
    QVERIFY(!clearEnabled());
    dragTo(QPoint(160, 170));
    settle();
    QVERIFY(!clearEnabled());
    release(QPoint(160, 170));
    settle();
    QVERIFY(clearEnabled());
    // From 150,150 to 160,170, both ends count: 11 wide and 21 high, with a diagonal of sqrt(562)
    // ≈ 23.7, shown as 24.
    QCOMPARE(readouts(), (QStringList{u"11, 21"_s, u"24"_s, u"-62°"_s}));

    clear->trigger();
    // The erase is asked for as soon as the command runs, before the paint pass.
    QCOMPARE(veil().paintRequest().P_DrapQueEff, true);
    settle();
    QCOMPARE(readouts(), Waiting);
    QVERIFY(!veil().shapeExists());
    QVERIFY(!clearEnabled());
    // The anchor is left where it was; only the shape went.
    QCOMPARE(veil().memX(), qint16(150));
    QCOMPARE(veil().memY(), qint16(150));
}

VEIL_TEST_MAIN(TestVeilTracking)
#include "tst_veiltracking.moc"
