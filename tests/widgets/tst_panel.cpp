// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"
#include "VeilometerVersion.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/PanelSymbols.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "core/util/BuildLabel.h"
#include "gui/veil/WinTransp.h"

#include <QCheckBox>
#include <QSlider>
#include <QSysInfo>
#include <QToolButton>

// Builds a panel's window and controls without its opening, to see them as created.
namespace {
// A panel as its construction lays it out, before any opening.
struct BuiltPanel {
    WinTransp veil;
    // Declared after veil, so the veil is constructed first and destroyed last; the panel takes
    // its menus from the harness's menu bar.
    WinMain panel{veiltest::menuBar().panelMenus()};
};
} // namespace

class TestPanel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { veiltest::resetWindows(); }
    void controlsAsCreated_data();
    void controlsAsCreated();
    void otherControlsAsCreated();
    void windowProperties();
    void frontToolTipAfterOpening();
    void setFrontButtonQuietly_data();
    void setFrontButtonQuietly();
    void activationShowsVeilOnlyAfterStartUp();
    void closingQuitsWithStatusZero();
    void startupDisk();
    void startupDiskUnknown();
};

void TestPanel::controlsAsCreated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("tabIndex");
    using namespace Localisation;
    // The text each readout row except version and name shows as created.
    const QString w = Txt_Attente();
    const int right = Qt::AlignRight, left = Qt::AlignLeft, centre = Qt::AlignHCenter;
    // A readout's tip: its unit line, then what a click does.
    const auto unitTip = [](const QString &unit, const QString &help) { return shown(unit + u'\r' + help); };
    // clang-format off
    QTest::newRow("StTextCoordMouse") << "StTextCoordMouse" << QRect(30, 5, 66, 14) << w << 10 << false << right
                                      << StTextCoordMouse_HT() << 1;
    // The percentage readout is the only one at 9 pixels, and narrower than the other readouts.
    QTest::newRow("StTextPCentTransp") << "StTextPCentTransp" << QRect(139, 39, 26, 14) << w << 9 << false << right
                                       << StTextPCentTransp_HT() << 2;
    QTest::newRow("StTextTaillRect") << "StTextTaillRect" << QRect(99, 5, 66, 14) << w << 10 << false << right
                                     << unitTip(Txt_UnitTaille(), StTextTaillRect_HT()) << 3;
    // The version label's text is "v." followed by the build's version string, set at
    // construction.
    QTest::newRow("StaticTextVersion") << "StaticTextVersion" << QRect(108, 139, 57, 16) << QStringLiteral("v." VEILOMETER_VERSION) << 10 << true
                                       << right << StTextVersion_HT() << 6;
    // The name label's tip goes through shown without a unit line, unlike the three readouts built
    // with unitTip.
    QTest::newRow("StaticTextNomProg") << "StaticTextNomProg" << QRect(5, 98, 160, 36) << "Veilometer" << 16 << true
                                       << centre << Localisation::shown(StTextNomProg_HT()) << 7;
    QTest::newRow("StaticTextBuild") << "StaticTextBuild" << QRect(5, 139, 57, 16) << w << 10 << true << left
                                     << StTextBuild_HT() << 8;
    QTest::newRow("StTextDiagRect") << "StTextDiagRect" << QRect(99, 19, 66, 14) << w << 10 << false << right
                                    << unitTip(Txt_UnitDiag(), StTextDiagRect_HT()) << 12;
    QTest::newRow("StTextAngRect") << "StTextAngRect" << QRect(30, 19, 66, 14) << w << 10 << false << right
                                   << unitTip(Txt_UnitAngle(), StTextAngRect_HT()) << 13;
    // clang-format on
}

void TestPanel::controlsAsCreated()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    QFETCH(QString, toolTip);
    QFETCH(int, tabIndex);
    BuiltPanel built;
    WinMain &panel = built.panel;
    // Looked up by object name under content(), so renaming a widget breaks its row.
    auto *label = panel.content()->findChild<PanelLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(label->text(), text);
    // The points column is compared with pixelSize, so every size in the table is in pixels.
    QCOMPARE(label->font().pixelSize(), points);
    QCOMPARE(label->font().bold(), bold);
    // Only the horizontal part is compared; vertical alignment flags do not matter.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(label->toolTip(), toolTip);
    // Tab order is kept as a dynamic tabIndex property, read back here as an int.
    QCOMPARE(label->property("tabIndex").toInt(), tabIndex);
    QVERIFY(label->isEnabled());
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
}

void TestPanel::otherControlsAsCreated()
{
    BuiltPanel built;
    WinMain &panel = built.panel;

    QSlider *slider = panel.SliderTransp();
    QCOMPARE(slider->geometry(), QRect(5, 41, 120, 16));
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 100);
    // The slider runs 0 to 100 but starts at 1, before any settings are read.
    QCOMPARE(slider->value(), 1);
    QCOMPARE(slider->singleStep(), 1);
    QCOMPARE(slider->pageStep(), 20);
    QVERIFY(slider->hasTracking());
    QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
    QCOMPARE(slider->toolTip(), Localisation::SliderTransp_HT());
    QCOMPARE(slider->property("tabIndex").toInt(), 0);

    QToolButton *triangle = panel.DisclosTriang();
    QCOMPARE(triangle->geometry(), QRect(2, 11, 18, 18));
    QVERIFY(triangle->isCheckable());
    // The triangle starts checked, matching the 170 by 160 content checked in windowProperties.
    QVERIFY(triangle->isChecked());
    // Icons are compared by rendering both at 12 pixels and comparing the images.
    QCOMPARE(triangle->icon().pixmap(12).toImage(), PanelSymbols::triangle(true).pixmap(12).toImage());
    QCOMPARE(triangle->focusPolicy(), Qt::NoFocus);
    QVERIFY(triangle->toolTip().isEmpty());
    QCOMPARE(triangle->property("tabIndex").toInt(), 4);

    QCheckBox *check = panel.CheckBoxLoupe();
    QCOMPARE(check->geometry(), QRect(5, 65, 152, 20));
    QCOMPARE(check->text(), QStringLiteral("Ouvrir Loupe"));
    QCOMPARE(check->font().pixelSize(), 10);
    QVERIFY(!check->font().bold());
    QVERIFY(!check->isChecked());
    QCOMPARE(check->toolTip(), Localisation::shown(Localisation::ChBoxLoupe_HT()));
    QCOMPARE(check->property("tabIndex").toInt(), 5);

    QToolButton *front = panel.BevButtFront();
    QCOMPARE(front->geometry(), QRect(2, 1, 12, 12));
    QCOMPARE(front->text(), QStringLiteral("[ ]"));
    QCOMPARE(front->font().pixelSize(), 8);
    QVERIFY(front->isCheckable());
    QVERIFY(!front->isChecked());
    QCOMPARE(front->focusPolicy(), Qt::NoFocus);
    // Until the opening puts the program's name in, the tip is the raw text with its mark.
    QCOMPARE(front->toolTip(), Localisation::shown(Localisation::Btn_AppFront_HT()));
    QVERIFY(front->toolTip().contains(u"\u00BF%"_qs));
    QCOMPARE(front->property("tabIndex").toInt(), 10);

    QToolButton *picture = panel.BevButtImgFd();
    QCOMPARE(picture->geometry(), QRect(15, 1, 12, 12));
    QCOMPARE(picture->text(), QString(QChar(0x2388)));
    QCOMPARE(picture->font().pixelSize(), 8);
    QVERIFY(!picture->isCheckable());
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    QCOMPARE(picture->toolTip(), Localisation::shown(Localisation::Btn_ImgFond_HT()));
    QCOMPARE(picture->property("tabIndex").toInt(), 11);

    // Creation order of the table.
    QStringList order;
    // children() returns the widgets in creation order, so this list pins the order in which the
    // panel makes them.
    for (QObject *child : panel.content()->children())
        order.append(child->objectName());
    QCOMPARE(order,
             (QStringList{"SliderTransp", "StTextCoordMouse", "StTextPCentTransp", "StTextTaillRect", "DisclosTriang",
                          "CheckBoxLoupe", "StaticTextVersion", "StaticTextNomProg", "StaticTextBuild", "BevButtFront",
                          "BevButtImgFd", "StTextDiagRect", "StTextAngRect"}));
}

void TestPanel::windowProperties()
{
    BuiltPanel built;
    WinMain &panel = built.panel;
    QCOMPARE(panel.windowTitle(), QStringLiteral("Veilometer"));
    QVERIFY(panel.windowFlags() & Qt::Tool);
    QVERIFY(panel.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(panel.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(panel.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(panel.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Shown first so the sizes below are those of the laid-out window.
    panel.show();
    QCOMPARE(panel.content()->size(), QSize(170, 160));
    // Whatever height the window has beyond the 160 of content is taken as the menu bar, e.g. 184
    // gives 24, and it must stay the same when collapsed.
    const int menuBar = panel.height() - 160;
    QVERIFY(menuBar >= 0);
    QCOMPARE(panel.width(), 170);
    // Not resizable by the user: fixed at its size.
    QCOMPARE(panel.minimumSize(), panel.maximumSize());
    // Unchecking the triangle collapses the content to 34 pixels high; the window keeps its width
    // and its menu bar.
    panel.DisclosTriang()->setChecked(false);
    QCOMPARE(panel.content()->size(), QSize(170, 34));
    QCOMPARE(panel.height(), 34 + menuBar);
    QCOMPARE(panel.width(), 170);
}

void TestPanel::frontToolTipAfterOpening()
{
    veiltest::startProgram();
    // After the opening the raw mark in the tip is replaced by the program's name.
    QCOMPARE(veiltest::panel().BevButtFront()->toolTip(), u"Ramène Veilometer au premier plan ou masque le voile\n"
                                                          u"Alt - clic pour inverser voile plein écran ou fenêtre"_qs);
    // The longest form of the build label that its label shows whole.
    PanelLabel *build = veiltest::panel().StaticTextBuild();
    // The shown label must fit the label's content width, and every entry listed before it must
    // overflow, so the one shown is the first in the list that fits.
    const QStringList labels = buildLabels(QSysInfo::buildCpuArchitecture());
    QVERIFY(labels.contains(build->text()));
    QVERIFY(build->fontMetrics().horizontalAdvance(build->text()) <= build->contentsRect().width());
    for (const QString &longer : labels.mid(0, labels.indexOf(build->text())))
        QVERIFY(build->fontMetrics().horizontalAdvance(longer) > build->contentsRect().width());
    // A completed start leaves both controls and menus live.
    QVERIFY(veiltest::app().lifecycle().controlsLive());
    QVERIFY(veiltest::app().lifecycle().menusLive());
}

void TestPanel::setFrontButtonQuietly_data()
{
    // before is the button's state set up beforehand, running chooses Running or Starting, wanted
    // is the value set quietly.
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("wanted");
    // Setting the button never moves the program out of its start nor runs the button's action.
    // clang-format off
    QTest::newRow("already on, starting") << true << false << true;
    QTest::newRow("already off, running") << false << true << false;
    QTest::newRow("off to on, starting") << false << false << true;
    QTest::newRow("off to on, running") << false << true << true;
    QTest::newRow("on to off, running") << true << true << false;
    // clang-format on
}

void TestPanel::setFrontButtonQuietly()
{
    QFETCH(bool, before);
    QFETCH(bool, running);
    QFETCH(bool, wanted);
    veiltest::startProgram();
    WinTransp &veil = veiltest::veil();
    QToolButton *front = veiltest::panel().BevButtFront();
    // The button's initial state is set while Starting, then the veil is shown, and its visibility
    // and the activation count are kept as baselines.
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    front->setChecked(before);
    veil.show();
    const bool veilVisible = veil.isVisible();
    const int activations = veiltest::fake().activations;
    const Lifecycle::State stage = running ? Lifecycle::State::Running : Lifecycle::State::Starting;
    // The chosen stage is set only after the baselines are taken, so only setFrontButtonQuietly
    // can change what follows.
    veiltest::app().lifecycle().setState(stage);

    veiltest::app().setFrontButtonQuietly(wanted);

    QCOMPARE(front->isChecked(), wanted);
    // The stage is unchanged: a quiet set during Starting does not push the program into Running.
    QCOMPARE(veiltest::app().lifecycle().state(), stage);
    // The button's own command did not run: it would hide or show the veil, or activate us.
    QCOMPARE(veil.isVisible(), veilVisible);
    QCOMPARE(veiltest::fake().activations, activations);
}

void TestPanel::activationShowsVeilOnlyAfterStartUp()
{
    veiltest::startProgram();
    WinTransp &veil = veiltest::veil();
    veil.hide();
    // While Starting, activation marks the program as front but leaves the hidden veil hidden.
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    veiltest::app().applicationActivated();
    QVERIFY(veiltest::app().isFront());
    QVERIFY(!veil.isVisible());

    veiltest::app().applicationDeactivated();
    QVERIFY(!veiltest::app().isFront());
    // Once Running, the same activation also shows the veil.
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
    veiltest::app().applicationActivated();
    QVERIFY(veiltest::app().isFront());
    QVERIFY(veil.isVisible());
}

void TestPanel::closingQuitsWithStatusZero()
{
    veiltest::startProgram();
    // Cleared so the list holds only what the close adds.
    veiltest::fake().quits.clear();
    veiltest::panel().close();
    QCOMPARE(veiltest::fake().quits, QList<int>{0});
    QVERIFY(!veiltest::app().lifecycle().controlsLive());
}

void TestPanel::startupDisk()
{
    // After the fake's reset, finding the startup disk resolves to "/" and reports nothing.
    veiltest::fake().reset();
    veiltest::fake().messages.clear();
    veiltest::app().findStartupDisk();
    QCOMPARE(veiltest::app().startupDisk().path(), QStringLiteral("/"));
    QVERIFY(veiltest::fake().messages.isEmpty());
}

void TestPanel::startupDiskUnknown()
{
    // No mounted volume holds the Applications folder: reported once, start-up goes on.
    veiltest::fake().reset();
    // With no volumes at all, no startup disk can be found.
    veiltest::fake().volumes.clear();
    veiltest::app().findStartupDisk();
    // The disk stays null and one message names it, but the start is not stopped.
    QVERIFY(veiltest::app().startupDisk().isNull());
    QCOMPARE(veiltest::fake().messages,
             QStringList{"Error ! Please contact the authors.\nDisqueDem (StartupDisk) = not exists !"});
    // Windows still open and controls come live with a null startup disk.
    veiltest::app().openWindows();
    QVERIFY(veiltest::app().lifecycle().controlsLive());
    // Still one message: opening the windows does not report the missing disk again.
    QCOMPARE(veiltest::fake().messages.size(), 1);
    // Reset again so the empty volume list does not carry into later tests.
    veiltest::fake().reset();
}

VEIL_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
