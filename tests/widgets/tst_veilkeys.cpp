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
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>

using namespace Qt::StringLiterals;
using veiltest::dragTo;
using veiltest::drawShape;
using veiltest::press;
using veiltest::release;
using veiltest::settle;

// The keyboard on the measurement: arrows, Escape in a drag, Ctrl+C, the space bar and the
// modifiers as the events carry them, whichever of the veil and the panel has the keyboard.

namespace {

// The readouts as they stand when there is no shape, in the order readouts() returns them;
// comparing against it is how the tests tell an erased or never drawn shape from a live one.
const QStringList Waiting{u"\u2026, \u2026"_s, u"\u2026"_s, u"\u2026\u00B0"_s};

WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }

// The panel's three readout texts, in the same order as Waiting, so first() is the size text, for
// example "11, 6" after a drag from (100, 100) to (110, 105).
QStringList readouts()
{
    return {panel().StTextTaillRect()->text(), panel().StTextDiagRect()->text(), panel().StTextAngRect()->text()};
}

// Read from the shape state rather than from pixels, so it already reflects a key or pointer step
// that no repaint has drawn yet; both end points count, which is why (100, 100) to (110, 105)
// gives 11 x 6.
QRect shownBox()
{
    const ShapeState &s = veil().shape();
    return QRect(s.RectL, s.RectT, s.RectW, s.RectH);
}

// Plain and Shift arrows move this point with the box; Alt arrows leave it where it is and change
// the size instead, as the rows of arrows_data show.
QPoint anchor() { return QPoint(veil().memX(), veil().memY()); }

// Where the keys are typed: the veil, the panel, or one of the panel's controls as if it had
// kept the keyboard after a click.
enum class Keyboard { Veil, Panel, Slider, CheckBox };

// The slider and the check box stand for a control that kept the keyboard after a click: key
// events are sent straight to them even though they refuse focus, to show the measurement's keys
// still reach the shape. The final return is reached only for a value outside the enum.
QWidget *keyboard(Keyboard where)
{
    switch (where) {
    case Keyboard::Veil:
        return &veil();
    case Keyboard::Panel:
        return &panel();
    case Keyboard::Slider:
        return panel().SliderTransp();
    case Keyboard::CheckBox:
        return panel().CheckBoxLoupe();
    }
    return nullptr;
}

// Each call adds four rows, named "name, place", with the place as the first column; the callback
// appends the remaining columns in the order addColumn declared them, so every arrow case runs
// once per place.
void addKeyboardRows(const char *name, const std::function<void(QTestData &)> &row)
{
    const QList<QPair<const char *, Keyboard>> places{{"veil", Keyboard::Veil},
                                                      {"panel", Keyboard::Panel},
                                                      {"slider", Keyboard::Slider},
                                                      {"check box", Keyboard::CheckBox}};
    for (const auto &[place, where] : places)
        row(QTest::addRow("%s, %s", name, place) << where);
}

// Built by hand so that autoRepeat can be set, which QTest's key helpers do not expose here; the
// space bar carries the text " " and every other key none. It is delivered synchronously, so the
// veil sees the key before the next pointer event.
void sendKey(QWidget *to, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? u" "_s : QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

// copy() checks that this action's shortcut is application wide, which is why Ctrl+C works from
// both windows.
QAction *copyItem() { return veiltest::menuBar().copyItem(); }

} // namespace

// Needed so the Keyboard enum can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Keyboard)

class TestVeilKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Each _data slot fills the rows of the slot with the same name; QtTest runs init() before and
    // cleanup() after every row.
    void arrows_data();
    void arrows();
    void arrowsWaitForAShapeAndTheButton();
    void arrowsBuildOnTheShapeNotYetPainted();
    void escapeDuringADrag_data();
    void escapeDuringADrag();
    void eraseKeysFromThePanel_data();
    void eraseKeysFromThePanel();
    void copy_data();
    void copy();
    void panelControlsNeverTakeTheKeyboard();
    void spaceBarFollowsKeyEvents_data();
    void spaceBarFollowsKeyEvents();
    void spaceHeldBeforeTheProgramHadTheKeyboard();
    void modifiersComeFromTheEvent();
};

// Waits for the veil to be exposed and then settles, so no start-up events mix with the input each
// test sends.
void TestVeilKeys::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    settle();
}

// A drag left open by a failed check is ended before the windows are reset, so the next test
// starts with the button up.
void TestVeilKeys::cleanup()
{
    if (veiltest::hasVeil() && veil().mouseDown())
        release(QPoint(1, 1));
    veiltest::resetWindows();
}

// Worked numbers from the box 100, 100, 11 x 6: a plain arrow moves box and anchor by 1, Shift by
// 10; Alt changes the width or height by 1 with the anchor fixed, Shift+Alt by 10; Ctrl+Right
// leaves everything as it was.
void TestVeilKeys::arrows_data()
{
    QTest::addColumn<Keyboard>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("newAnchor");
    QTest::addColumn<QString>("size");

    // After a drag from (100, 100) to (110, 105): the box 100, 100, 11 x 6.
    const QPoint a(100, 100);
    // Captures by reference; this is safe only because addKeyboardRows calls the inner lambda
    // before returning.
    const auto rows = [&](const char *name, int key, Qt::KeyboardModifiers m, QRect box, QPoint anchor,
                          const QString &size) {
        addKeyboardRows(name, [&](QTestData &row) { row << key << m << box << anchor << size; });
    };
    rows("Right", Qt::Key_Right, Qt::NoModifier, QRect(101, 100, 11, 6), QPoint(101, 100), u"11, 6"_s);
    rows("Up", Qt::Key_Up, Qt::NoModifier, QRect(100, 99, 11, 6), QPoint(100, 99), u"11, 6"_s);
    // Shift moves by 10: left 100 - 10 = 90.
    rows("Shift+Left", Qt::Key_Left, Qt::ShiftModifier, QRect(90, 100, 11, 6), QPoint(90, 100), u"11, 6"_s);
    rows("Shift+Down", Qt::Key_Down, Qt::ShiftModifier, QRect(100, 110, 11, 6), QPoint(100, 110), u"11, 6"_s);
    rows("Alt+Right", Qt::Key_Right, Qt::AltModifier, QRect(100, 100, 12, 6), a, u"12, 6"_s);
    rows("Alt+Up", Qt::Key_Up, Qt::AltModifier, QRect(100, 100, 11, 5), a, u"11, 5"_s);
    // Shift+Alt+Down adds 10 to the height: 6 + 10 = 16, top and anchor unchanged.
    rows("Shift+Alt+Down", Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier, QRect(100, 100, 11, 16), a, u"11, 16"_s);
    // Shift+Alt+Left takes 10 off the width: 11 - 10 = 1.
    rows("Shift+Alt+Left", Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier, QRect(100, 100, 1, 6), a, u"1, 6"_s);
    rows("Ctrl+Right is not ours", Qt::Key_Right, Qt::ControlModifier, QRect(100, 100, 11, 6), a, u"11, 6"_s);
}

void TestVeilKeys::arrows()
{
    QFETCH(Keyboard, where);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QRect, box);
    QFETCH(QPoint, newAnchor);
    QFETCH(QString, size);
    drawShape(QPoint(100, 100), QPoint(110, 105));
    // Taken before the key, so a slider that took the arrow would show as a changed value.
    const int opacity = panel().SliderTransp()->value();

    QTest::keyClick(keyboard(where), Qt::Key(key), modifiers);
    settle();

    QCOMPARE(shownBox(), box);
    QCOMPARE(anchor(), newAnchor);
    QCOMPARE(readouts().first(), size);
    // The readouts follow at once and the slider never moves from the keyboard.
    QCOMPARE(panel().SliderTransp()->value(), opacity);
    QVERIFY(veil().shapeExists());
}

// Arrows do nothing with no shape, nothing while the button is still down, and nothing again once
// Escape has erased the shape.
void TestVeilKeys::arrowsWaitForAShapeAndTheButton()
{
    // Kept so the check below proves the arrows set no P_DrapQueEff step either.
    const PaintRequest before = veil().paintRequest();
    QTest::keyClick(&veil(), Qt::Key_Right);
    QTest::keyClick(&panel(), Qt::Key_Down, Qt::AltModifier);
    settle();
    QCOMPARE(veil().paintRequest().P_DrapQueEff, before.P_DrapQueEff);
    QVERIFY(!veil().shapeExists());
    QCOMPARE(readouts(), Waiting);

    press(QPoint(100, 100));
    dragTo(QPoint(110, 105));
    // The button is still down here, so both arrows are ignored and the box stays 11 x 6, before
    // and after the release.
    QTest::keyClick(&veil(), Qt::Key_Right);
    QTest::keyClick(&panel(), Qt::Key_Right, Qt::AltModifier);
    settle();
    QCOMPARE(shownBox(), QRect(100, 100, 11, 6));
    release(QPoint(110, 105));
    settle();
    QCOMPARE(shownBox(), QRect(100, 100, 11, 6));

    // Erased: nothing left to move.
    QTest::keyClick(&veil(), Qt::Key_Escape);
    QTest::keyClick(&veil(), Qt::Key_Left);
    settle();
    QCOMPARE(readouts(), Waiting);
    QVERIFY(!veil().shapeExists());
}

// Worked through: the release at (120, 110) sizes the box to 21 x 11; two Rights move it to 102,
// 100; Shift+Down to 102, 110; Alt+Right widens it to 22. Each step builds on the state the
// previous one left, with no repaint in between.
void TestVeilKeys::arrowsBuildOnTheShapeNotYetPainted()
{
    // Keys come faster than frames: each arrow counts, and none undoes the release before it.
    press(QPoint(100, 100));
    dragTo(QPoint(110, 105));
    // Away from the last drag point, so the release itself is a sizing step that the arrows must
    // not undo.
    release(QPoint(120, 110));
    QTest::keyClick(&veil(), Qt::Key_Right);
    QTest::keyClick(&veil(), Qt::Key_Right);
    QTest::keyClick(&panel(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&panel(), Qt::Key_Right, Qt::AltModifier);
    settle();
    QCOMPARE(shownBox(), QRect(102, 110, 22, 11));
    QCOMPARE(anchor(), QPoint(102, 110));
    QCOMPARE(readouts().first(), u"22, 11"_s);
}

// overAShape draws an earlier shape first; moving holds the space bar so the drag moves a shape
// instead of sizing one.
void TestVeilKeys::escapeDuringADrag_data()
{
    QTest::addColumn<Keyboard>("where");
    QTest::addColumn<bool>("overAShape");
    QTest::addColumn<bool>("moving");
    // clang-format off
    QTest::newRow("first shape, veil") << Keyboard::Veil << false << false;
    QTest::newRow("first shape, panel") << Keyboard::Panel << false << false;
    QTest::newRow("first shape, slider") << Keyboard::Slider << false << false;
    QTest::newRow("new shape over one shown") << Keyboard::Veil << true << false;
    QTest::newRow("moving a shape with the space bar") << Keyboard::Veil << true << true;
    // clang-format on
}

void TestVeilKeys::escapeDuringADrag()
{
    QFETCH(Keyboard, where);
    QFETCH(bool, overAShape);
    QFETCH(bool, moving);
    if (overAShape)
        drawShape(QPoint(50, 50), QPoint(80, 70));

    // Set on the platform double before the press, because the press is where the veil looks at
    // the keyboard (see spaceBarFollowsKeyEvents).
    veiltest::fake().space = moving;
    press(QPoint(100, 100));
    dragTo(QPoint(110, 105));
    settle();
    // Proves the drag drew something, so the Waiting check after Escape means an erase.
    QVERIFY(readouts() != Waiting);

    // Escape ends the drag as well as erasing: mouseDown() turns false though no button release
    // was sent.
    QTest::keyClick(keyboard(where), Qt::Key_Escape);
    settle();
    QCOMPARE(readouts(), Waiting);
    QVERIFY(!veil().shapeExists());
    QVERIFY(!veil().mouseDown());

    // The rest of the drag draws nothing, its coordinates are still shown.
    dragTo(QPoint(130, 125));
    release(QPoint(140, 135));
    settle();
    QCOMPARE(readouts(), Waiting);
    QVERIFY(!veil().shapeExists());
    QCOMPARE(panel().StTextCoordMouse()->text(), u"130, 125"_s);
    QVERIFY(!veiltest::menuBar().clearItem()->isEnabled());
    QVERIFY(!copyItem()->isEnabled());

    // The next drag is an ordinary one.
    veiltest::fake().space = false;
    drawShape(QPoint(200, 200), QPoint(210, 205));
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));
}

void TestVeilKeys::eraseKeysFromThePanel_data()
{
    QTest::addColumn<Keyboard>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("erases");
    // Only the panel and its two controls: the veil is not among these places.
    for (const Keyboard where : {Keyboard::Panel, Keyboard::Slider, Keyboard::CheckBox}) {
        const char *place = where == Keyboard::Panel ? "panel" : where == Keyboard::Slider ? "slider" : "check box";
        // clang-format off
        QTest::addRow("Escape, %s", place) << where << int(Qt::Key_Escape) << true;
        QTest::addRow("Backspace, %s", place) << where << int(Qt::Key_Backspace) << true;
        // Forward Delete is the key that must not erase, unlike Escape and Backspace.
        QTest::addRow("forward Delete, %s", place) << where << int(Qt::Key_Delete) << false;
        // clang-format on
    }
}

void TestVeilKeys::eraseKeysFromThePanel()
{
    QFETCH(Keyboard, where);
    QFETCH(int, key);
    QFETCH(bool, erases);
    drawShape(QPoint(100, 100), QPoint(110, 105));

    QTest::keyClick(keyboard(where), Qt::Key(key));
    settle();
    // Erasing is checked twice, through the readouts and through shapeExists(), which must agree.
    QCOMPARE(readouts() == Waiting, erases);
    QCOMPARE(veil().shapeExists(), !erases);
}

void TestVeilKeys::copy_data()
{
    QTest::addColumn<Keyboard>("where");
    // clang-format off
    QTest::newRow("veil") << Keyboard::Veil;
    QTest::newRow("panel") << Keyboard::Panel;
    // clang-format on
}

void TestVeilKeys::copy()
{
    QFETCH(Keyboard, where);
    QWidget *window = keyboard(where);
    // The shortcut goes through the active window, so each row makes its own window active first.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    platform::FakePlatform &fake = veiltest::fake();
    QAction *copy = copyItem();
    QVERIFY(copy);
    QCOMPARE(copy->text(), u"Copier"_s);
    QCOMPARE(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(copy->shortcutContext(), Qt::ApplicationShortcut);
    // Copy must be the second item of the edit menu.
    QCOMPARE(veiltest::menuBar().editMenu()->actions().indexOf(copy), 1);

    // Nothing to copy yet.
    QVERIFY(!copy->isEnabled());
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(fake.clipboardHistory.isEmpty());

    // During the drag the shape exists yet Copy stays disabled; it only turns on at the release.
    press(QPoint(100, 100));
    dragTo(QPoint(90, 95));
    settle();
    QVERIFY(!copy->isEnabled());
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(fake.clipboardHistory.isEmpty());
    release(QPoint(90, 95));
    settle();
    QVERIFY(copy->isEnabled());

    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    // From (100, 100) to (90, 95) the box spans 90 to 100 and 95 to 100, both ends counted: 11 x
    // 6.
    QCOMPARE(fake.clipboardHistory, QStringList{u"11, 6"_s});

    // The same text a click on the size readout copies.
    PanelLabel *size = panel().StTextTaillRect();
    // A click on the size readout copies the same text, so the history holds two equal entries.
    QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fake.clipboardHistory, (QStringList{u"11, 6"_s, u"11, 6"_s}));

    // After an arrow the copy is of the new size.
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    settle();
    copy->trigger();
    QCOMPARE(fake.clipboardHistory.last(), u"10, 6"_s);
}

void TestVeilKeys::panelControlsNeverTakeTheKeyboard()
{
    QSlider *slider = panel().SliderTransp();
    QCheckBox *check = panel().CheckBoxLoupe();
    QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
    QCOMPARE(check->focusPolicy(), Qt::NoFocus);
    drawShape(QPoint(100, 100), QPoint(110, 105));

    // A click on the slider moves it, and leaves the keyboard where it was.
    const int before = slider->value();
    // A click near the right end must move the value and still leave the slider without focus.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    QVERIFY(slider->value() != before);
    QVERIFY(!slider->hasFocus());
    const int opacity = slider->value();
    // Even with the keyboard on them, the controls see none of the measurement's keys.
    for (QWidget *control : {static_cast<QWidget *>(slider), static_cast<QWidget *>(check)}) {
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            QTest::keyClick(control, key);
    }
    settle();
    QCOMPARE(slider->value(), opacity);
    QVERIFY(!check->isChecked());
    QVERIFY(veiltest::fake().launches.isEmpty());
    // The arrows went to the shape: one of each per control, so it is back where it was.
    QCOMPARE(shownBox(), QRect(100, 100, 11, 6));
    QTest::keyClick(check, Qt::Key_Right);
    settle();
    QCOMPARE(shownBox(), QRect(101, 100, 11, 6));
}

void TestVeilKeys::spaceBarFollowsKeyEvents_data()
{
    QTest::addColumn<Keyboard>("where");
    // clang-format off
    QTest::newRow("veil") << Keyboard::Veil;
    QTest::newRow("panel") << Keyboard::Panel;
    QTest::newRow("check box") << Keyboard::CheckBox;
    // clang-format on
}

void TestVeilKeys::spaceBarFollowsKeyEvents()
{
    QFETCH(Keyboard, where);
    QWidget *to = keyboard(where);
    platform::FakePlatform &fake = veiltest::fake();

    // Cleared so only this drag's keyboard queries are counted.
    fake.keyQueries.clear();
    press(QPoint(100, 100));
    dragTo(QPoint(110, 105));
    settle();
    QCOMPARE(shownBox(), QRect(100, 100, 11, 6));

    // Pressed during the drag: the shape moves at the next pointer event.
    sendKey(to, QEvent::KeyPress, Qt::Key_Space);
    // The key press alone carries out no step; the move only happens at the next pointer event.
    QCOMPARE(veil().paintRequest().P_DrapQueDepl, false);
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(150, 150), Qt::LeftButton, {});
    settle();
    // The pointer goes from (110, 105) to (150, 150), so the box keeps its 11 x 6 size and shifts
    // by 40, 45 to 140, 145.
    QCOMPARE(shownBox(), QRect(140, 145, 11, 6));

    // The key repeats while held, as X reports it: still moving.
    sendKey(to, QEvent::KeyRelease, Qt::Key_Space, true);
    sendKey(to, QEvent::KeyPress, Qt::Key_Space, true);
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(160, 150), Qt::LeftButton, {});
    settle();
    QCOMPARE(shownBox(), QRect(150, 145, 11, 6));

    // Released: sizing again from the moved anchor.
    sendKey(to, QEvent::KeyRelease, Qt::Key_Space);
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(170, 160), Qt::LeftButton, {});
    settle();
    QCOMPARE(anchor(), QPoint(150, 145));
    // Sizing resumes from the moved anchor: 170 - 150 + 1 = 21 wide, 160 - 145 + 1 = 16 high.
    QCOMPARE(shownBox(), QRect(150, 145, 21, 16));
    veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, QPoint(170, 160), Qt::NoButton, {});
    settle();
    QCOMPARE(shownBox(), QRect(150, 145, 21, 16));
    // One look at the keyboard, when the button went down; none at any move.
    QCOMPARE(fake.keyQueries, QStringList{u"space"_s});
    QVERIFY(!fake.space);
}

void TestVeilKeys::spaceHeldBeforeTheProgramHadTheKeyboard()
{
    drawShape(QPoint(100, 100), QPoint(110, 105));
    platform::FakePlatform &fake = veiltest::fake();
    fake.keyQueries.clear();

    // No key event ever came: the press's look at the keyboard finds the space bar down.
    fake.space = true;
    // No key event is sent, so only the press's query can find the space bar down.
    veiltest::sendMouse(veil(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, {});
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(210, 200), Qt::LeftButton, {});
    settle();
    // The shape keeps its 11 x 6 size with its lower right corner at the pointer, (210, 200),
    // which puts it at 200, 195.
    QCOMPARE(shownBox(), QRect(200, 195, 11, 6));
    QCOMPARE(readouts().first(), u"11, 6"_s);
    QCOMPARE(fake.keyQueries, QStringList{u"space"_s});

    // Its release is an event like any other.
    sendKey(&veil(), QEvent::KeyRelease, Qt::Key_Space);
    veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, QPoint(215, 200), Qt::NoButton, {});
    settle();
    // Sizing again from 200, 195 to the release at (215, 200): 16 x 6.
    QCOMPARE(shownBox(), QRect(200, 195, 16, 6));
    QCOMPARE(fake.keyQueries, QStringList{u"space"_s});
}

void TestVeilKeys::modifiersComeFromTheEvent()
{
    // The double's keys say the opposite of the events: the events win.
    platform::FakePlatform &fake = veiltest::fake();
    // The double reports every modifier down while the events carry none; the plain 11 x 6 box and
    // an unset MemDrOval show the events are what counts.
    fake.alt = fake.shift = fake.ctrl = true;
    fake.keyQueries.clear();
    veiltest::sendMouse(veil(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, {});
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(110, 105), Qt::LeftButton, {});
    settle();
    QCOMPARE(shownBox(), QRect(100, 100, 11, 6));
    QVERIFY(!veil().shape().MemDrOval);

    fake.alt = fake.shift = fake.ctrl = false;
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(110, 105), Qt::LeftButton, Qt::ShiftModifier);
    settle();
    // Shift in the event turns 11 x 6 into 6 x 6.
    QCOMPARE(shownBox(), QRect(100, 100, 6, 6));
    veiltest::sendMouse(veil(), QEvent::MouseMove, QPoint(110, 105), Qt::LeftButton,
                        Qt::AltModifier | Qt::ControlModifier);
    settle();
    // Alt+Ctrl spreads the box around the anchor: 100 ± 10 and 100 ± 5 give 90, 95, 21 x 11, and
    // MemDrOval is set.
    QCOMPARE(shownBox(), QRect(90, 95, 21, 11));
    QVERIFY(veil().shape().MemDrOval);
    veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, QPoint(110, 105), Qt::NoButton, Qt::ShiftModifier);
    settle();
    QCOMPARE(shownBox(), QRect(100, 100, 6, 6));
    // Still only the press's one look at the space bar: the modifiers never made the veil query
    // the platform.
    QCOMPARE(fake.keyQueries, QStringList{u"space"_s});
}

VEIL_TEST_MAIN(TestVeilKeys)
#include "tst_veilkeys.moc"
