// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"

#include "gui/app/CompositorNote.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/PanelSymbols.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

#include <QCheckBox>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The windows as a desktop treats them: frame functions, the veil's close box and minimising,
// clicks through an invisible veil, the note when opacity cannot be shown, the panel's symbols
// and whether every text fits its control.

namespace {

// These accessors forward to the shared test fixtures so each test reads as panel(), veil() and
// fake(). fake() is the recording platform whose maps and lists (functions, inputTransparent,
// notes, quits, seenBefore) the tests set or inspect.
WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }
platform::FakePlatform &fake() { return veiltest::fake(); }

// Renders both icons at side x side and compares the images pixel for pixel, so two distinct QIcon
// objects that draw the same symbol count as equal.
bool sameImage(const QIcon &a, const QIcon &b, int side)
{
    return a.pixmap(side).toImage() == b.pixmap(side).toImage();
}

// Pixels of the icon that are not transparent, at side x side.
int inkedPixels(const QIcon &icon, int side)
{
    // Converting to ARGB32 gives every pixel an alpha channel whatever format the pixmap came in,
    // so qAlpha can be read uniformly; a fully transparent icon counts 0.
    const QImage image = icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

// QtTest runs each private slot as a test function, and runs cleanup after every one of them and
// after every data row.
class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void frameFunctions();
    void veilCloseBoxHidesItAsTheFrontButton();
    void minimisedVeilComesBackWithThePanel();
    void inputTransparentBelow5_data();
    void inputTransparentBelow5();
    void compositorNote_data();
    void compositorNote();
    void compositorNoteWhenOpacityIsLowered();
    void symbolsFromResources();
    void triangleSymbolFollowsFolding();
    void textsFitTheirControls();
};

// Resetting after each test and row keeps one test's windows, settings and fake-platform records
// from carrying into the next.
void TestDesktop::cleanup() { veiltest::resetWindows(); }

void TestDesktop::frameFunctions()
{
    veiltest::startWithWindowedVeil();
    // A missing key in value() would give a default-constructed WindowFunctions, so these checks
    // rely on the veil having an entry; for the panel, contains is checked explicitly below.
    const platform::WindowFunctions veilFunctions = fake().functions.value(&veiltest::veil());
    QVERIFY(veilFunctions.resize);
    QVERIFY(!veilFunctions.minimize);
    QVERIFY(!veilFunctions.maximize);
    QVERIFY(!veilFunctions.close);
    QVERIFY(fake().functions.contains(&veiltest::panel()));
    const platform::WindowFunctions panelFunctions = fake().functions.value(&veiltest::panel());
    QVERIFY(!panelFunctions.resize);
    QVERIFY(!panelFunctions.minimize);
    QVERIFY(!panelFunctions.maximize);
    QVERIFY(panelFunctions.close);
}

void TestDesktop::veilCloseBoxHidesItAsTheFrontButton()
{
    veiltest::startWithWindowedVeil();
    // Waits until the veil is mapped, so the close below acts on a window the desktop actually
    // shows.
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    veiltest::app().setFrontButtonQuietly(true);

    // What a click on the window manager's close box asks for.
    QVERIFY(!veil().close());
    QVERIFY(!veil().isVisible());
    QVERIFY(!panel().BevButtFront()->isChecked());
    QVERIFY(fake().quits.isEmpty());
    QVERIFY(panel().isVisible());

    // The front button brings it back as it was.
    panel().BevButtFront()->click();
    QVERIFY(veil().isVisible());
    // Hiding must keep position and size: the veil returns at the same 20,50,400,300 geometry it
    // had.
    QCOMPARE(veil().geometry(), QRect(20, 50, 400, 300));
}

void TestDesktop::minimisedVeilComesBackWithThePanel()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    // Both windows are minimised, and the program is expected to restore them. QTRY_VERIFY polls
    // until its timeout, because the restore can follow later events rather than this call.
    veil().setWindowState(veil().windowState() | Qt::WindowMinimized);
    panel().setWindowState(panel().windowState() | Qt::WindowMinimized);
    QTRY_VERIFY(!veil().isMinimized());
    QTRY_VERIFY(!panel().isMinimized());
    QVERIFY(veil().isVisible());
    QVERIFY(panel().isVisible());
}

void TestDesktop::inputTransparentBelow5_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("transparent");
    // clang-format off
    QTest::newRow("0") << 0 << true;
    QTest::newRow("4") << 4 << true;
    QTest::newRow("5") << 5 << false;
    QTest::newRow("100") << 100 << false;
    QTest::newRow("out of range: taken as 50") << 101 << false;
    // clang-format on
}

void TestDesktop::inputTransparentBelow5()
{
    QFETCH(int, percent);
    QFETCH(bool, transparent);
    veiltest::startWithWindowedVeil();
    // Setting 3 first turns input transparency on. Each row then shows whether its value turns the
    // flag off again, not merely that it was never set.
    veil().TranspWin(3);
    QCOMPARE(fake().inputTransparent.value(&veiltest::veil()), true);
    veil().TranspWin(qint16(percent));
    QCOMPARE(fake().inputTransparent.value(&veiltest::veil()), transparent);
}

void TestDesktop::compositorNote_data()
{
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<bool>("toldBefore");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("notesAfterSliding");
    // clang-format off
    QTest::newRow("no compositor, translucent veil") << false << false << u"60"_s << 1 << 1;
    QTest::newRow("no compositor, invisible veil") << false << false << u"0"_s << 1 << 1;
    QTest::newRow("no compositor, opaque veil") << false << false << u"100"_s << 0 << 1;
    QTest::newRow("no compositor, told on an earlier run") << false << true << u"60"_s << 0 << 0;
    QTest::newRow("compositor") << true << false << u"60"_s << 0 << 0;
    // clang-format on
}

void TestDesktop::compositorNote()
{
    QFETCH(bool, compositor);
    QFETCH(bool, toldBefore);
    QFETCH(QString, slider);
    QFETCH(int, notes);
    QFETCH(int, notesAfterSliding);
    veiltest::Sandbox sandbox;
    sandbox.make();
    fake().compositor = compositor;
    // Records that the note was shown on an earlier run, which must stop it from appearing again.
    if (toldBefore)
        fake().seenBefore.append(u"compositor-note-shown"_s);
    // The settings are written before startProgram so that the start reads a windowed veil at
    // 20,50,400,300 with the row's slider value.
    veiltest::writeSettings(
        {u"Fenetre Transp :@: 20,50,400,300"_s, u"WinTransp PleinEcran :@: False"_s, u"Slider Transp :@: "_s + slider});
    veiltest::startProgram();
    QCOMPARE(fake().notes.size(), notes);
    if (notes)
        QCOMPARE(fake().notes.first(), compositorNoteText());

    // Told at most once, whatever the slider does.
    panel().SliderTransp()->setValue(30);
    panel().SliderTransp()->setValue(70);
    QCOMPARE(fake().notes.size(), notesAfterSliding);
}

void TestDesktop::compositorNoteWhenOpacityIsLowered()
{
    veiltest::Sandbox sandbox;
    sandbox.make();
    fake().compositor = false;
    veiltest::writeSettings(
        {u"Fenetre Transp :@: 20,50,400,300"_s, u"WinTransp PleinEcran :@: False"_s, u"Slider Transp :@: 100"_s});
    veiltest::startProgram();
    QVERIFY(fake().notes.isEmpty());

    // A hidden veil shows nothing: no word yet.
    veil().hide();
    panel().SliderTransp()->setValue(50);
    QVERIFY(fake().notes.isEmpty());
    veil().show();
    QCOMPARE(fake().notes.size(), 1);
    // And the program keeps working.
    panel().SliderTransp()->setValue(40);
    // The readout follows the slider after the note, so the note does not block the panel.
    QCOMPARE(panel().StTextPCentTransp()->text(), u"40%"_s);
}

void TestDesktop::symbolsFromResources()
{
    veiltest::startWithWindowedVeil();
    // Pairs each button with its expected symbol. The disclosure triangle is compared with
    // triangle(true), the form it must carry at start.
    const struct {
        QToolButton *button;
        QIcon symbol;
    } buttons[] = {{panel().BevButtFront(), PanelSymbols::front()},
                   {panel().BevButtImgFd(), PanelSymbols::picture()},
                   {panel().DisclosTriang(), PanelSymbols::triangle(true)}};
    for (const auto &b : buttons) {
        QVERIFY2(!b.symbol.isNull(), qPrintable(b.button->objectName()));
        // Drawn at every scale, not a missing glyph's dot.
        for (int side : {10, 15, 20})
            QVERIFY2(inkedPixels(b.symbol, side) > side, qPrintable(b.button->objectName()));
        QVERIFY(sameImage(b.button->icon(), b.symbol, 10));
        QCOMPARE(b.button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(b.button->iconSize().width() <= b.button->width());
        QVERIFY(b.button->iconSize().height() <= b.button->height());
    }
    // The captions stay the buttons' texts.
    QCOMPARE(panel().BevButtFront()->text(), u"[ ]"_s);
    QCOMPARE(panel().BevButtImgFd()->text(), QString(QChar(0x2388)));
}

void TestDesktop::triangleSymbolFollowsFolding()
{
    veiltest::startWithWindowedVeil();
    QToolButton *triangle = panel().DisclosTriang();
    // The two triangle forms must render differently at 12 px, or the comparisons that follow
    // would prove nothing.
    QVERIFY(!sameImage(PanelSymbols::triangle(true), PanelSymbols::triangle(false), 12));
    triangle->setChecked(false);
    QVERIFY(sameImage(triangle->icon(), PanelSymbols::triangle(false), 12));
    // Folded, the triangle lies whole inside the strip that stays.
    QVERIFY(QRect(0, 0, WinMain::ContentWidth, WinMain::FoldedHeight).contains(triangle->geometry()));
    triangle->setChecked(true);
    QVERIFY(sameImage(triangle->icon(), PanelSymbols::triangle(true), 12));
}

void TestDesktop::textsFitTheirControls()
{
    veiltest::startWithWindowedVeil();
    panel().show();
    // The widest values the readouts show on a large screen.
    panel().showPointer(-3840, -2160);
    panel().StTextTaillRect()->setText(u"3840, 2160"_s);
    panel().StTextDiagRect()->setText(u"4406"_s);
    panel().StTextAngRect()->setText(u"-180\u00B0"_s);
    panel().showOpacity(100);

    // Every PanelLabel must fit its text's horizontal advance and line height inside contentsRect,
    // which excludes frame and margins.
    for (PanelLabel *label : panel().content()->findChildren<PanelLabel *>()) {
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        const QRect box = label->contentsRect();
        QVERIFY2(textWidth <= box.width(),
                 qPrintable(u"%1: \"%2\" is %3 px wide in a %4-px box"_s.arg(label->objectName(), label->text())
                                .arg(textWidth)
                                .arg(box.width())));
        QVERIFY2(label->fontMetrics().height() <= box.height(), qPrintable(label->objectName()));
    }

    QCheckBox *check = panel().CheckBoxLoupe();
    QStyleOptionButton option;
    option.initFrom(check);
    // A check box's text starts after the indicator plus the label spacing, so the width it needs
    // is that sum plus the text's advance.
    const int indicator = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, check)
                          + check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, check);
    QVERIFY(indicator + check->fontMetrics().horizontalAdvance(check->text()) <= check->width());

    // Every control lies whole inside the panel, folded and unfolded.
    for (bool open : {true, false}) {
        panel().DisclosTriang()->setChecked(open);
        // Each pass toggles folding and requires the content widget to take exactly the folded or
        // unfolded size.
        const QRect area(0, 0, WinMain::ContentWidth, open ? WinMain::UnfoldedHeight : WinMain::FoldedHeight);
        QCOMPARE(panel().content()->size(), area.size());
        for (QWidget *control : panel().content()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // QRect::bottom() is top plus height minus 1, so only controls starting above the last
            // row are checked. When folded, controls whose top is at 34 or below are exempt.
            if (control->geometry().top() < area.bottom())
                QVERIFY2(area.contains(control->geometry()) || !open && control->geometry().top() >= 34,
                         qPrintable(control->objectName()));
        }
    }
}

// TestDesktop is declared in this .cpp, so its moc output is included after the test main for
// Q_OBJECT to link.
VEIL_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
