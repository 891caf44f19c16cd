// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"
#include "VeilInput.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/WinMain.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The panel alone, wired to nothing: what each control reports, with Alt as the keyboard is when
// it reports, and that the view itself acts on nothing the program owns.

namespace {

// One value per control the test drives. Each Alt value is the same action done with the fake Alt
// key held.
enum class Act {
    Slider,
    Front,
    FrontAlt,
    Picture,
    PictureAlt,
    Box,
    BoxAlt,
    Version,
    Name,
    NameAlt,
    Build,
    Readout,
    CloseBox
};

// A press and a release at the same point, sent straight to the widget. For a label this is the
// whole click the panel reacts to.
void clickAt(QWidget &widget, QPoint p)
{
    veiltest::sendMouse(widget, QEvent::MouseButtonPress, p);
    veiltest::sendMouse(widget, QEvent::MouseButtonRelease, p);
}

// Every signal of the view, recorded in the order it came as "name(arguments)".
class Reports {
public:
    // Each of WinMain's signals is logged as a line. Bools print as 1 or 0 through arg, so
    // frontToggled(true, false) becomes "frontToggled(1,0)".
    explicit Reports(WinMain &panel)
    {
        QObject::connect(&panel, &WinMain::opacityRequested, &m_context,
                         [this](int percent) { log << u"opacityRequested(%1)"_s.arg(percent); });
        QObject::connect(&panel, &WinMain::frontToggled, &m_context,
                         [this](bool pressed, bool alt) { log << u"frontToggled(%1,%2)"_s.arg(pressed).arg(alt); });
        QObject::connect(&panel, &WinMain::pictureClicked, &m_context,
                         [this](bool alt) { log << u"pictureClicked(%1)"_s.arg(alt); });
        QObject::connect(&panel, &WinMain::magnifierToggled, &m_context,
                         [this](bool checked, bool alt) { log << u"magnifierToggled(%1,%2)"_s.arg(checked).arg(alt); });
        QObject::connect(&panel, &WinMain::versionClicked, &m_context, [this] { log << u"versionClicked()"_s; });
        QObject::connect(&panel, &WinMain::nameClicked, &m_context,
                         [this](bool alt) { log << u"nameClicked(%1)"_s.arg(alt); });
        QObject::connect(&panel, &WinMain::buildClicked, &m_context, [this] { log << u"buildClicked()"_s; });
        QObject::connect(&panel, &WinMain::readoutClicked, &m_context,
                         [this](const QString &text) { log << u"readoutClicked(%1)"_s.arg(text); });
        QObject::connect(&panel, &WinMain::closeRequested, &m_context, [this] { log << u"closeRequested()"_s; });
    }
    // The reports, in the order the signals came, compared whole against each test's expectation.
    QStringList log;

private:
    // The receiver of every connection. It dies with Reports, and Qt then drops the lambdas, so
    // none of them can write to a log that is gone.
    QObject m_context;
};

} // namespace

// Needed so that Act can be a QTest data column.
Q_DECLARE_METATYPE(Act)

class TestPanelView : public QObject {
    Q_OBJECT
private slots:
    // Each test builds its own WinMain, so only the fake platform's logs need resetting here.
    void init() { veiltest::fake().reset(); }

    void reportsWhatTheUserAsks_data();
    void reportsWhatTheUserAsks();
    void quietChangesAreNotReported();
    void foldsByItself();
    void readoutsShareOnePress();
};

void TestPanelView::reportsWhatTheUserAsks_data()
{
    QTest::addColumn<Act>("act");
    QTest::addColumn<QStringList>("reported");

    // clang-format off
    QTest::newRow("slider moved") << Act::Slider << QStringList{u"opacityRequested(42)"_s};
    // The front button starts unpressed on a fresh panel, so a click presses it.
    QTest::newRow("front button") << Act::Front << QStringList{u"frontToggled(1,0)"_s};
    QTest::newRow("front button with Alt") << Act::FrontAlt << QStringList{u"frontToggled(1,1)"_s};
    QTest::newRow("picture button") << Act::Picture << QStringList{u"pictureClicked(0)"_s};
    QTest::newRow("picture button with Alt") << Act::PictureAlt << QStringList{u"pictureClicked(1)"_s};
    QTest::newRow("check box") << Act::Box << QStringList{u"magnifierToggled(1,0)"_s};
    QTest::newRow("check box with Alt") << Act::BoxAlt << QStringList{u"magnifierToggled(1,1)"_s};
    QTest::newRow("version label") << Act::Version << QStringList{u"versionClicked()"_s};
    QTest::newRow("name label") << Act::Name << QStringList{u"nameClicked(0)"_s};
    QTest::newRow("name label with Alt") << Act::NameAlt << QStringList{u"nameClicked(1)"_s};
    QTest::newRow("build label") << Act::Build << QStringList{u"buildClicked()"_s};
    // The readout reports the text that showReadouts put in the size label.
    QTest::newRow("size readout") << Act::Readout << QStringList{u"readoutClicked(12, 34)"_s};
    QTest::newRow("close box") << Act::CloseBox << QStringList{u"closeRequested()"_s};
    // clang-format on
}

void TestPanelView::reportsWhatTheUserAsks()
{
    QFETCH(Act, act);
    QFETCH(QStringList, reported);
    platform::FakePlatform &fake = veiltest::fake();
    WinMain panel{veiltest::menuBar().panelMenus()};
    panel.show();
    // Gives the size readout text to report.
    panel.showReadouts(Readouts{u"12, 34"_s, u"36"_s, u"-71\u00B0"_s});
    // Connected after show and showReadouts, so the setup is not logged.
    Reports reports(panel);
    // The Alt rows set the fake key only around the action, and it is cleared before the checks.
    fake.alt = act == Act::FrontAlt || act == Act::PictureAlt || act == Act::BoxAlt || act == Act::NameAlt;

    switch (act) {
    case Act::Slider:
        panel.SliderTransp()->setValue(42);
        break;
    case Act::Front:
    case Act::FrontAlt:
        panel.BevButtFront()->click();
        break;
    case Act::Picture:
    case Act::PictureAlt:
        panel.BevButtImgFd()->click();
        break;
    case Act::Box:
    case Act::BoxAlt:
        panel.CheckBoxLoupe()->click();
        break;
    case Act::Version:
        clickAt(*panel.StaticTextVersion(), QPoint(3, 3));
        break;
    case Act::Name:
    case Act::NameAlt:
        clickAt(*panel.StaticTextNomProg(), QPoint(3, 3));
        break;
    case Act::Build:
        clickAt(*panel.StaticTextBuild(), QPoint(3, 3));
        break;
    case Act::Readout:
        clickAt(*panel.StTextTaillRect(), QPoint(3, 3));
        break;
    case Act::CloseBox:
        // Closing is reported through closeRequested, while quits stays empty.
        QVERIFY(panel.close());
        break;
    }
    fake.alt = false;

    QCOMPARE(reports.log, reported);
    // Reported, not acted on: nothing opened, fetched, launched, copied, said or quit.
    QVERIFY(fake.urls.isEmpty());
    QVERIFY(fake.httpRequests.isEmpty());
    QVERIFY(fake.launches.isEmpty());
    QVERIFY(fake.clipboardHistory.isEmpty());
    QVERIFY(fake.alerts.isEmpty());
    QVERIFY(fake.fileRequests.isEmpty());
    QVERIFY(fake.quits.isEmpty());
    QCOMPARE(fake.activations, 0);
}

void TestPanelView::quietChangesAreNotReported()
{
    WinMain panel{veiltest::menuBar().panelMenus()};
    Reports reports(panel);

    // The quiet setters change the state but emit nothing.
    panel.setLoupeCheckedQuietly(true);
    panel.setFrontPressedQuietly(true);
    QVERIFY(panel.isLoupeChecked());
    QVERIFY(panel.isFrontPressed());
    QCOMPARE(reports.log, QStringList());

    // The same changes made plainly are reported as a click's are, whoever makes them.
    panel.setLoupeChecked(false);
    panel.setFrontPressed(false);
    panel.setOpacityPercent(7);
    QCOMPARE(reports.log, (QStringList{u"magnifierToggled(0,0)"_s, u"frontToggled(0,0)"_s, u"opacityRequested(7)"_s}));
    // The percent given by code is read back unchanged.
    QCOMPARE(panel.opacityPercent(), 7);
}

void TestPanelView::foldsByItself()
{
    WinMain panel{veiltest::menuBar().panelMenus()};
    panel.move(300, 200);
    panel.show();
    const QPoint place = panel.pos();
    Reports reports(panel);

    // Folding is the view's own job: it emits no signal, and the position stays put.
    panel.setUnfolded(false);
    QVERIFY(!panel.isUnfolded());
    QCOMPARE(panel.content()->height(), WinMain::FoldedHeight);
    QCOMPARE(panel.pos(), place);
    // A click on the triangle unfolds the panel the same way, still without a report.
    panel.DisclosTriang()->click();
    QVERIFY(panel.isUnfolded());
    QCOMPARE(panel.content()->height(), WinMain::UnfoldedHeight);
    QCOMPARE(panel.pos(), place);
    QCOMPARE(reports.log, QStringList());
}

// A press on one readout and the release on another (as events sent by hand can do) copy the
// other's text: the three readouts share one press, as they always did.
void TestPanelView::readoutsShareOnePress()
{
    WinMain panel{veiltest::menuBar().panelMenus()};
    panel.showReadouts(Readouts{u"12, 34"_s, u"36"_s, u"-71\u00B0"_s});
    Reports reports(panel);

    // One press, then releases on two other readouts. Only the first release reports, with the
    // diagonal's text "36". The second release finds the press used up.
    veiltest::sendMouse(*panel.StTextTaillRect(), QEvent::MouseButtonPress, QPoint(3, 3));
    veiltest::sendMouse(*panel.StTextDiagRect(), QEvent::MouseButtonRelease, QPoint(3, 3));
    veiltest::sendMouse(*panel.StTextAngRect(), QEvent::MouseButtonRelease, QPoint(3, 3));

    QCOMPARE(reports.log, QStringList{u"readoutClicked(36)"_s});
    // One cursor change for the single copy.
    QCOMPARE(veiltest::fake().cursorLog, QList{platform::CursorChange::windowArrow(&panel)});
}

VEIL_TEST_MAIN(TestPanelView)
#include "tst_panelview.moc"
