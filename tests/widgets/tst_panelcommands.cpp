// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using veiltest::drawShape;
using veiltest::readouts;
using veiltest::settle;

// The panel's slider, its folding (the triangle or Préférences…) and front button, and the click
// that copies a readout, driven with clicks on the real controls.

namespace {

// Shorthands for the one panel and veil that veiltest keeps between tests; front and slider reach
// the panel's own controls, so every test acts through the real widgets.
WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }
QToolButton &front() { return *veiltest::panel().BevButtFront(); }
QSlider &slider() { return *veiltest::panel().SliderTransp(); }

// The veil's geometry right after init's start-up, and the bounds it must come back to after being
// hidden or leaving full screen.
const QRect VeilBounds(20, 50, 400, 300);

// Alt is given twice: as the event's modifier, and as the fake platform's key state. The fake flag
// is set only for this one click, so later clicks run without Alt.
void clickFront(bool option)
{
    veiltest::fake().alt = option;
    QTest::mouseClick(&front(), Qt::LeftButton, option ? Qt::AltModifier : Qt::NoModifier);
    veiltest::fake().alt = false;
}

// Looks a readout up by object name, so data rows can name the label as a string.
PanelLabel *readout(const QString &name) { return panel().content()->findChild<PanelLabel *>(name); }

// Formats the minimum and maximum sizes as "WxH .. WxH". The windowed veil gives "72x64 ..
// 32000x32000"; in full screen both halves equal the screen size.
QString limits(const QWidget &w)
{
    return u"%1x%2 .. %3x%4"_s.arg(w.minimumWidth())
        .arg(w.minimumHeight())
        .arg(w.maximumWidth())
        .arg(w.maximumHeight());
}

} // namespace

// Each test starts from init's fresh windowed veil and panel, and cleanup tears both down, so no
// state carries from one test to the next.
class TestPanelCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sliderSetsOpacity();
    void controlsIdleWithoutInitProg();
    void controlsIdleOnceClosing();
    void fold_data();
    void fold();
    void foldsWhileStarting();
    void frontButton_data();
    void frontButton();
    void hiddenVeilKeepsItsShape();
    void optionClickSwitchesFullScreen();
    void copyReadout_data();
    void copyReadout();
    void copyWaitingText();
    void releaseOverAnotherReadout();
};

// The saved line puts the panel's content at 500,300. The fake's logs are cleared only after
// start-up, so each test sees only what it triggers itself.
void TestPanelCommands::init()
{
    veiltest::startWithWindowedVeil({u"Fenetre Win :@: 500,300"_s});
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    QCOMPARE(veil().geometry(), VeilBounds);
    QVERIFY(front().isChecked());
    platform::FakePlatform &fake = veiltest::fake();
    fake.opacity.clear();
    fake.clipboardHistory.clear();
    fake.cursorLog.clear();
    fake.activations = 0;
    fake.messages.clear();
    fake.beeps.clear();
}

void TestPanelCommands::cleanup()
{
    // controlsIdleWithoutInitProg sets the fake Alt flag without clearing it, and a failed check
    // returns before clickFront clears it, so it is reset here.
    veiltest::fake().alt = false;
    veiltest::resetWindows();
}

void TestPanelCommands::sliderSetsOpacity()
{
    platform::FakePlatform &fake = veiltest::fake();
    // Dragging the thumb: every position on the way is applied.
    slider().setSliderDown(true);
    for (int value : {59, 30, 4, 5, 37}) {
        slider().setSliderPosition(value);
        QCOMPARE(veiltest::veil().sheetOpacity(), value / 100.0);
        QCOMPARE(panel().StTextPCentTransp()->text(), u"%1%"_s.arg(value));
    }
    slider().setSliderDown(false);

    // A step and a jump to the end, as the mouse gives them: the arrow keys belong to the
    // measurement and leave the slider alone.
    slider().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step from 37 gives 38, so one step is one percent.
    QCOMPARE(slider().value(), 38);
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.38);
    QCOMPARE(panel().StTextPCentTransp()->text(), u"38%"_s);
    // The key reaches the slider but leaves its value at 38.
    QTest::keyClick(&slider(), Qt::Key_Right);
    QCOMPARE(slider().value(), 38);
    // The maximum is 100, which maps to an opacity of exactly 1.0.
    slider().triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(veiltest::veil().sheetOpacity(), 1.0);
    QCOMPARE(panel().StTextPCentTransp()->text(), u"100%"_s);
    QVERIFY(fake.messages.isEmpty());
}

void TestPanelCommands::controlsIdleWithoutInitProg()
{
    platform::FakePlatform &fake = veiltest::fake();
    // While starting, the controls must not drive the veil.
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);

    slider().setValue(80);
    // The slider now holds 80, but the veil and the percent text keep the earlier 60.
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.6);
    QCOMPARE(panel().StTextPCentTransp()->text(), u"60%"_s);

    // The click flips the toggle, and nothing else happens.
    QTest::mouseClick(&front(), Qt::LeftButton);
    QVERIFY(!front().isChecked());
    QVERIFY(veil().isVisible());
    // The fake Alt flag is left set; cleanup clears it.
    fake.alt = true;
    QTest::mouseClick(&front(), Qt::LeftButton);
    QVERIFY(front().isChecked());
    // An Option click while starting does not switch to full screen, and nothing is brought to the
    // front.
    QVERIFY(!veil().isFullScreen());
    QCOMPARE(fake.activations, 0);
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
}

void TestPanelCommands::controlsIdleOnceClosing()
{
    platform::FakePlatform &fake = veiltest::fake();
    panel().close();
    // Closing the panel switches the lifecycle's controls off, and after that neither the slider
    // nor the front button reaches the veil.
    QVERIFY(!veiltest::app().lifecycle().controlsLive());
    const double before = veiltest::veil().sheetOpacity();

    slider().setValue(20);
    QCOMPARE(veiltest::veil().sheetOpacity(), before);
    front().click();
    QVERIFY(veil().isVisible());
    QCOMPARE(fake.activations, 0);
}

void TestPanelCommands::fold_data()
{
    QTest::addColumn<bool>("byMenu"); // Fichier > Préférences…, else a click on the triangle
    QTest::addColumn<bool>("openAtStart");
    // clang-format off
    QTest::newRow("triangle, open at start") << false << true;
    QTest::newRow("triangle, folded at start") << false << false;
    QTest::newRow("Préférences…, open at start") << true << true;
    QTest::newRow("Préférences…, folded at start") << true << false;
    // clang-format on
}

void TestPanelCommands::fold()
{
    QFETCH(bool, byMenu);
    QFETCH(bool, openAtStart);
    // A folded start needs a restart with the triangle saved as closed.
    if (!openAtStart) {
        veiltest::resetWindows();
        veiltest::startWithWindowedVeil({u"Fenetre Win :@: 500,300"_s, u"Disclos Triangle :@: False"_s});
        QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    }
    QToolButton &triangle = *panel().DisclosTriang();
    QCOMPARE(triangle.isChecked(), openAtStart);
    // The height the window has beyond its content, so the window must grow or shrink by exactly
    // the content's change.
    const int menuBar = panel().height() - panel().content()->height();
    const QPoint place = panel().pos();
    const QPoint content = panel().geometry().topLeft();
    // The saved place names the content's top-left corner, not the window frame's.
    QCOMPARE(content, QPoint(500, 300));

    // Folded or unfolded, then back: in place, only the height changes.
    for (const bool open : {!openAtStart, openAtStart}) {
        if (byMenu)
            panel().FichierPrefs()->trigger();
        else
            QTest::mouseClick(&triangle, Qt::LeftButton);
        QCOMPARE(triangle.isChecked(), open);
        const int height = open ? WinMain::UnfoldedHeight : WinMain::FoldedHeight;
        QCOMPARE(panel().content()->height(), height);
        QCOMPARE(panel().height(), height + menuBar);
        QCOMPARE(panel().width(), WinMain::ContentWidth);
        // Both the frame's position and the content's origin stay put, so folding only moves the
        // bottom edge.
        QCOMPARE(panel().pos(), place);
        QCOMPARE(panel().geometry().topLeft(), content);
    }
    QVERIFY(veiltest::fake().quits.isEmpty());
}

void TestPanelCommands::foldsWhileStarting()
{
    // No start-up guard: the settings fold the panel before the program is ready.
    const QPoint content = panel().geometry().topLeft();
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    // Setting the triangle from code in the Starting state still folds the panel, as reading the
    // settings does.
    panel().DisclosTriang()->setChecked(false);
    QCOMPARE(panel().content()->height(), WinMain::FoldedHeight);
    QCOMPARE(panel().geometry().topLeft(), content);
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
}

void TestPanelCommands::frontButton_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("on"); // before the click: the veil shown and in front, else hidden
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("onAfter");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<bool>("fullScreenAfter");
    QTest::addColumn<int>("activations");

    // clang-format off
    QTest::newRow("on: hides the veil") << 60 << true << false << false << false << false << 0;
    // A plain click on an off button shows the veil and brings the program forward once.
    QTest::newRow("off: shows the veil") << 60 << false << false << true << true << false << 1;
    QTest::newRow("off at 5%: shows the veil") << 5 << false << false << true << true << false << 1;
    // At 3% a plain click leaves the button off and the veil hidden, but the program is still
    // brought forward. At 5% the veil is shown, so the limit lies between the two.
    QTest::newRow("off at 3%: stays off, program to the front") << 3 << false << false << false << false << false
                                                               << 1;
    QTest::newRow("off at 0%: stays off") << 0 << false << false << false << false << false << 1;
    // Option on a button that is on switches the veil to full screen without bringing anything
    // forward.
    QTest::newRow("Option, on: full screen, stays on") << 60 << true << true << true << true << true << 0;
    // Option on a button that is off does nothing at all.
    QTest::newRow("Option, off: nothing") << 60 << false << true << false << false << false << 0;
    QTest::newRow("Option, off at 3%: nothing") << 3 << false << true << false << false << false << 0;
    // clang-format on
}

void TestPanelCommands::frontButton()
{
    QFETCH(int, percent);
    QFETCH(bool, on);
    QFETCH(bool, option);
    QFETCH(bool, onAfter);
    QFETCH(bool, visibleAfter);
    QFETCH(bool, fullScreenAfter);
    QFETCH(int, activations);
    // The veil is hidden and the events settle before the button is set, so the row starts from a
    // steady state.
    slider().setValue(percent);
    if (!on)
        veil().hide();
    settle();
    // Set quietly, so that the setup itself neither shows nor hides the veil.
    veiltest::app().setFrontButtonQuietly(on);
    // Cleared after setup, so that only the click's activations are counted.
    veiltest::fake().activations = 0;

    clickFront(option);

    QCOMPARE(front().isChecked(), onAfter);
    QCOMPARE(veil().isVisible(), visibleAfter);
    QCOMPARE(veil().isFullScreen(), fullScreenAfter);
    QCOMPARE(veiltest::fake().activations, activations);
    // The click never moves the slider.
    QCOMPARE(slider().value(), percent);
}

void TestPanelCommands::hiddenVeilKeepsItsShape()
{
    // This shape's readouts are the size "11, 6", the diagonal 13 and the angle -28°.
    drawShape(QPoint(100, 100), QPoint(110, 105));
    const QStringList shown{u"11, 6"_s, u"13"_s, u"-28°"_s};
    QCOMPARE(readouts(), shown);

    clickFront(false);
    QVERIFY(!veil().isVisible());
    settle();
    // Hiding the veil keeps its shape, and the readouts stay as they were.
    QVERIFY(veil().shapeExists());
    QCOMPARE(readouts(), shown);

    clickFront(false);
    QVERIFY(front().isChecked());
    QVERIFY(veil().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    settle();
    QCOMPARE(readouts(), shown);
    QCOMPARE(veil().geometry(), VeilBounds);
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.6); // as it was
    // A grab of the shown veil: both corners of the drawn shape come back in the same colour, so
    // the shape is painted again after being shown.
    const QImage image = veil().screen()->grabWindow(veil().winId()).toImage();
    QCOMPARE(image.pixelColor(100, 100), QColor(127, 0, 127));
    QCOMPARE(image.pixelColor(110, 105), QColor(127, 0, 127));
}

void TestPanelCommands::optionClickSwitchesFullScreen()
{
    platform::FakePlatform &fake = veiltest::fake();
    drawShape(QPoint(100, 100), QPoint(110, 105));
    QCOMPARE(limits(veil()), u"72x64 .. 32000x32000"_s);
    bool eventsRan = false;
    // A zero-delay timer queued on the veil. It has not run when the click returns, so going full
    // screen does not run events of its own.
    QTimer::singleShot(0, &veil(), [&eventsRan] { eventsRan = true; });

    clickFront(true);
    QVERIFY(veil().isFullScreen());
    QVERIFY(front().isChecked());
    // No event loop of its own: the size is frozen once the window manager has given it.
    QVERIFY(!eventsRan);
    const QSize screen = veil().screen()->geometry().size();
    // The full-screen size arrives later, from the window manager, hence the waiting compare.
    QTRY_COMPARE(veil().size(), screen);
    // The minimum and maximum both equal the screen size, which is why the resize below is
    // refused.
    QTRY_COMPARE(limits(veil()), u"%1x%2 .. %1x%2"_s.arg(screen.width()).arg(screen.height()));
    // Not resizable while it covers the screen.
    veil().resize(300, 300);
    QCOMPARE(veil().size(), screen);
    settle();
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));

    // A second Option click goes back to the window at VeilBounds. The button stays on the whole
    // time.
    clickFront(true);
    QVERIFY(!veil().isFullScreen());
    QVERIFY(front().isChecked());
    QTRY_COMPARE(veil().geometry(), VeilBounds);
    QCOMPARE(limits(veil()), u"72x64 .. 32000x32000"_s);
    veil().resize(10, 10);
    // The limits are back: a 10x10 resize is clamped up to the 72x64 minimum.
    QCOMPARE(veil().size(), QSize(72, 64));
    QCOMPARE(fake.activations, 0);
    settle();
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28°"_s}));
}

namespace {
// Where the release lands relative to the pressed label. RightBottomEdge is at (w, h), one pixel
// past the last one, and still copies; one pixel further out on any side does not.
enum class Release { Inside, TopLeftCorner, RightBottomEdge, RightOfIt, BelowIt, LeftOfIt, AboveIt };
}
// Needed so that Release can be a QTest data column.
Q_DECLARE_METATYPE(Release)

void TestPanelCommands::copyReadout_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<Release>("release");
    QTest::addColumn<QString>("copied"); // null: nothing

    // A null QString, which copyReadout reads with isNull as "nothing copied".
    const QString none;
    // clang-format off
    QTest::newRow("size") << u"StTextTaillRect"_s << Release::Inside << u"11, 6"_s;
    QTest::newRow("diagonal") << u"StTextDiagRect"_s << Release::Inside << u"13"_s;
    // The degree sign is part of the copied text.
    QTest::newRow("angle, with its degree sign") << u"StTextAngRect"_s << Release::Inside << u"-28\u00B0"_s;
    QTest::newRow("size, top-left corner") << u"StTextTaillRect"_s << Release::TopLeftCorner << u"11, 6"_s;
    QTest::newRow("size, right and bottom edge") << u"StTextTaillRect"_s << Release::RightBottomEdge << u"11, 6"_s;
    QTest::newRow("angle, right and bottom edge") << u"StTextAngRect"_s << Release::RightBottomEdge
                                                  << u"-28\u00B0"_s;
    QTest::newRow("size, released right of it") << u"StTextTaillRect"_s << Release::RightOfIt << none;
    QTest::newRow("diagonal, released below it") << u"StTextDiagRect"_s << Release::BelowIt << none;
    QTest::newRow("angle, released left of it") << u"StTextAngRect"_s << Release::LeftOfIt << none;
    QTest::newRow("angle, released above it") << u"StTextAngRect"_s << Release::AboveIt << none;
    // clang-format on
}

void TestPanelCommands::copyReadout()
{
    QFETCH(QString, label);
    QFETCH(Release, release);
    QFETCH(QString, copied);
    platform::FakePlatform &fake = veiltest::fake();
    drawShape(QPoint(100, 100), QPoint(110, 105));
    PanelLabel &target = *readout(label);
    // A label's width and height. For example, at w=60 and h=16, RightOfIt releases at (61, 8) and
    // AboveIt at (30, -1).
    const int w = target.width(), h = target.height();
    QPoint at;
    switch (release) {
    case Release::Inside:
        at = QPoint(w / 2, h / 2);
        break;
    case Release::TopLeftCorner:
        at = QPoint(0, 0);
        break;
    case Release::RightBottomEdge:
        at = QPoint(w, h);
        break;
    case Release::RightOfIt:
        at = QPoint(w + 1, h / 2);
        break;
    case Release::BelowIt:
        at = QPoint(w / 2, h + 1);
        break;
    case Release::LeftOfIt:
        at = QPoint(-1, h / 2);
        break;
    case Release::AboveIt:
        at = QPoint(w / 2, -1);
        break;
    }
    // Cleared after drawing the shape, so only this click's copy is counted.
    fake.clipboardHistory.clear();

    veiltest::sendMouse(target, QEvent::MouseButtonPress, QPoint(3, 3));
    // A press alone copies nothing; the copy waits for the release.
    QVERIFY(fake.clipboardHistory.isEmpty());
    veiltest::sendMouse(target, QEvent::MouseButtonRelease, at);

    QCOMPARE(fake.clipboardHistory, copied.isNull() ? QStringList() : QStringList{copied});
    // Exactly one cursor change, the window arrow on the panel, whether or not anything was
    // copied.
    QCOMPARE(fake.cursorLog, QList{platform::CursorChange::windowArrow(&veiltest::panel())});

    // The press is used up: a release alone copies nothing.
    veiltest::sendMouse(target, QEvent::MouseButtonRelease, QPoint(3, 3));
    // Still at most the one copy from the first release.
    QCOMPARE(fake.clipboardHistory.size(), copied.isNull() ? 0 : 1);
}

void TestPanelCommands::copyWaitingText()
{
    // With no shape drawn, the readouts hold their waiting text made of ellipses, and clicks copy
    // it as it is.
    QTest::mouseClick(panel().StTextTaillRect(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(panel().StTextAngRect(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(veiltest::fake().clipboardHistory, (QStringList{u"\u2026, \u2026"_s, u"\u2026\u00B0"_s}));
    // The clipboard keeps the last copy only, while the history has both.
    QCOMPARE(veiltest::fake().clipboard, u"\u2026\u00B0"_s);
}

void TestPanelCommands::releaseOverAnotherReadout()
{
    platform::FakePlatform &fake = veiltest::fake();
    drawShape(QPoint(100, 100), QPoint(110, 105));
    PanelLabel &size = *panel().StTextTaillRect();
    PanelLabel &diagonal = *panel().StTextDiagRect();
    // The diagonal sits just under the size: the pointer ends on it, the release goes to the
    // label that was pressed.
    const QPoint overDiagonal = size.mapFromGlobal(diagonal.mapToGlobal(diagonal.rect().center()));
    // Widened by one pixel to take in the (w, h) edge that still counts as inside, so this point
    // really is off the size label.
    QVERIFY(!size.rect().adjusted(0, 0, 1, 1).contains(overDiagonal));

    veiltest::sendMouse(size, QEvent::MouseButtonPress, QPoint(5, 5));
    veiltest::sendMouse(size, QEvent::MouseButtonRelease, overDiagonal);
    QVERIFY(fake.clipboardHistory.isEmpty());

    // Nor does the next release on the other label copy: its press never came.
    veiltest::sendMouse(diagonal, QEvent::MouseButtonRelease, QPoint(5, 5));
    QVERIFY(fake.clipboardHistory.isEmpty());

    // A full press-and-release on the diagonal copies its own text.
    QTest::mouseClick(&diagonal, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fake.clipboardHistory, QStringList{u"13"_s});
}

VEIL_TEST_MAIN(TestPanelCommands)
#include "tst_panelcommands.moc"
