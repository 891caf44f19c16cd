// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/App.h"
#include "VeilometerVersion.h"

#include "AppIconPixels.h"

#include "gui/app/DisplayMenu.h"
#include "gui/app/MenuBar1.h"
#include "gui/app/PanelKeys.h"
#include "gui/app/ProgramStyle.h"
#include "gui/app/WindowKeeper.h"
#include "gui/display/DisplaySettings.h"
#include "gui/magnifier/Magnifier.h"
#include "gui/panel/PanelCommands.h"
#include "gui/panel/PanelOpenClose.h"
#include "gui/panel/PanelSettings.h"
#include "gui/panel/WinMain.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Folders.h"
#include "gui/platform/services/PointerSender.h"
#include "gui/platform/System.h"
#include "gui/update/VersionCheck.h"
#include "gui/update/WebLinks.h"
#include "gui/util/Fncts.h"
#include "gui/util/ModalNotifier.h"
#include "gui/veil/WinTransp.h"

#include <QAction>
#include <QIcon>
#include <QStyle>
#include <cstdlib>
#include <exception>

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Veilometer"));
    setApplicationVersion(QStringLiteral(VEILOMETER_VERSION));
    // Task bars list every window, the untitled veil too, under the program's name and icon.
    setDesktopFileName(QStringLiteral("org.example.Veilometer"));
    // The icon the desktop entry names, rendered at build time: a theme lookup scans every icon
    // folder, and an SVG loads its renderer, at every start.
    QIcon icon;
    for (const AppIconPixels::Size &size : AppIconPixels::sizes)
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(size.pixels), size.side, size.side,
                                                 QImage::Format_ARGB32_Premultiplied)));
    setWindowIcon(icon);
    // Before the first widget, which would take the stock style's pictures.
    setStyle(new ProgramStyle(style()->name()));
    // The panel is a tool window; closing it is the one way out, and it quits explicitly.
    setQuitOnLastWindowClosed(false);
    m_menuBar = new MenuBar1;
    m_displayMenu = new DisplayMenu(m_menuBar->editMenu(), this);
    connect(m_menuBar, &MenuBar1::menusNeedUpdate, this, &App::updateMenuItems);
    connect(&m_lifecycle, &Lifecycle::changed, this, &App::updateMenuItems);
    // The menu commands wait while one of the program's modal dialogs is up.
    connect(&ModalNotifier::instance(), &ModalNotifier::modalStarted, &m_lifecycle, &Lifecycle::modalStarted);
    connect(&ModalNotifier::instance(), &ModalNotifier::modalEnded, &m_lifecycle, &Lifecycle::modalEnded);
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationActivated();
        else
            applicationDeactivated();
    });
}

App::~App()
{
    closeWindows();
    delete m_menuBar;
}

void App::openWindows()
{
    m_display = new DisplaySettings(DisplaySettings::fileIn(platform::folders().preferencesFolder()), this);
    m_display->load();
    m_veil = new WinTransp;
    m_panel = new WinMain(m_menuBar->panelMenus());
    m_keeper = new WindowKeeper(this);
    m_magnifier = new Magnifier(m_lifecycle, this);
    m_settings = new PanelSettings(m_startupDisk, *m_panel, *m_veil, *m_magnifier, this);
    m_commands = new PanelCommands(m_lifecycle, *m_panel, *m_veil, this);
    m_versionCheck = new VersionCheck(this);
    m_openClose = new PanelOpenClose(m_lifecycle,
                                     PanelOpenClose::Parts{*m_panel, *m_veil, *m_settings, *m_magnifier, *m_commands,
                                                           *m_versionCheck},
                                     this);
    connectWindows();
    m_veil->construct();
    // After construct(): the veil's native window must be made with its alpha channel.
    platform::desktop().prepareVeil(m_veil);
    platform::desktop().preparePalette(m_panel);
    m_keeper->watch(m_veil, m_panel);
    m_openClose->openPanel();
    m_keeper->programStarted();
}

void App::closeWindows()
{
    // The objects first: they hold on to the windows.
    for (QObject *part : std::initializer_list<QObject *>{m_openClose, m_versionCheck, m_commands, m_settings,
                                                          m_magnifier, m_keeper, m_display})
        delete part;
    m_display = nullptr;
    m_openClose = nullptr;
    m_versionCheck = nullptr;
    m_commands = nullptr;
    m_settings = nullptr;
    m_magnifier = nullptr;
    m_keeper = nullptr;
    delete m_panel;
    m_panel = nullptr;
    delete m_veil;
    m_veil = nullptr;
    m_displayMenu->showSpacing(false);
    // The veil's state no longer counts for Clear.
    updateMenuItems();
}

void App::connectWindows()
{
    WinTransp *veil = m_veil;
    WinMain *panel = m_panel;
    veil->setPaletteWindow(panel);
    // The window that comes forward when the program is brought to the front.
    platform::desktop().setPanelWindow(panel);
    new PanelKeys(*panel, *veil);

    // The veil reports; the panel shows, the application keeps the front button and the menus.
    connect(veil, &WinTransp::pointerMoved, panel, &WinMain::showPointer);
    connect(veil, &WinTransp::lengthFormatChanged, panel, &WinMain::setLengthFormat);
    connect(veil, &WinTransp::readoutsChanged, panel, &WinMain::showReadouts);
    connect(veil, &WinTransp::opacityChanged, panel, &WinMain::showOpacity);
    connect(veil, &WinTransp::opacityChanged, this, &App::veilOpacityChanged);
    connect(veil, &WinTransp::opacityChanged, m_keeper, &WindowKeeper::checkOpacityShown);
    connect(veil, &WinTransp::pictureChanged, m_commands, &PanelCommands::rememberPicture);
    connect(veil, &WinTransp::pictureRemoved, m_commands, &PanelCommands::forgetPicture);
    connect(veil, &WinTransp::activeChanged, this, &App::veilActiveChanged);
    connect(veil, &WinTransp::shapeChanged, this, &App::updateMenuItems);
    connect(veil, &WinTransp::mouseDownChanged, this, &App::updateMenuItems);
    connect(panel, &WinMain::deactivated, veil, &WinTransp::panelDeactivated);
    // A running loupe learns where the pointer is over the veil, which its own look at the X
    // server cannot tell in a Wayland session. Made with the veil, gone with it, saying so.
    auto *pointerSender = new platform::PointerSender(veil);
    connect(veil, &WinTransp::pointerOnDesktop, pointerSender, &platform::PointerSender::pointerAt);
    connect(veil, &WinTransp::pointerGone, pointerSender, &platform::PointerSender::pointerAway);

    // The display choices: the menu asks, the settings keep, the veil and the menu show.
    DisplaySettings *display = m_display;
    veil->setShapeColour(display->shapeColour());
    veil->setLabelShown(display->labelShown());
    veil->setUnits(display->units());
    veil->setSpacingTolerance(display->spacingTolerance());
    panel->setLengthFormat(veil->lengthFormat());
    m_displayMenu->showColour(display->shapeColour());
    m_displayMenu->showLabel(display->labelShown());
    m_displayMenu->showUnits(display->units());
    connect(m_displayMenu, &DisplayMenu::colourChosen, display, &DisplaySettings::setShapeColour);
    connect(m_displayMenu, &DisplayMenu::labelToggled, display, &DisplaySettings::setLabelShown);
    connect(m_displayMenu, &DisplayMenu::unitsChosen, display, &DisplaySettings::setUnits);
    connect(display, &DisplaySettings::shapeColourChanged, veil, &WinTransp::setShapeColour);
    connect(display, &DisplaySettings::shapeColourChanged, m_displayMenu, &DisplayMenu::showColour);
    connect(display, &DisplaySettings::labelShownChanged, veil, &WinTransp::setLabelShown);
    connect(display, &DisplaySettings::labelShownChanged, m_displayMenu, &DisplayMenu::showLabel);
    connect(display, &DisplaySettings::unitsChanged, veil, &WinTransp::setUnits);
    connect(display, &DisplaySettings::unitsChanged, m_displayMenu, &DisplayMenu::showUnits);
    connect(veil, &WinTransp::spacingToleranceChosen, display, &DisplaySettings::setSpacingTolerance);
    connect(display, &DisplaySettings::spacingToleranceChanged, veil, &WinTransp::setSpacingTolerance);
    connect(m_displayMenu, &DisplayMenu::spacingToggled, veil, [veil] { veil->setSpacingMode(!veil->spacingMode()); });
    connect(veil, &WinTransp::spacingModeChanged, m_displayMenu, &DisplayMenu::showSpacing);
    // A write that failed during the run is tried once more on the way out.
    connect(this, &QCoreApplication::aboutToQuit, display, &DisplaySettings::saveAtQuit);
    connect(m_keeper, &WindowKeeper::veilDismissed, this, &App::veilDismissed);

    // The panel says what the user asks; the objects around it act.
    connect(panel, &WinMain::opacityRequested, m_commands, &PanelCommands::SliderTransp_ValueChanged);
    connect(panel, &WinMain::frontToggled, m_commands, &PanelCommands::BevButtFront_Action);
    connect(panel, &WinMain::pictureClicked, m_commands, &PanelCommands::BevButtImgFd_Action);
    connect(panel, &WinMain::magnifierToggled, m_magnifier, &Magnifier::CheckBoxLoupe_Action);
    connect(m_magnifier, &Magnifier::checkRequested, panel, &WinMain::setLoupeChecked);
    connect(m_magnifier, &Magnifier::checkQuietlyRequested, panel, &WinMain::setLoupeCheckedQuietly);
    connect(panel, &WinMain::versionClicked, m_versionCheck, &VersionCheck::start);
    connect(panel, &WinMain::nameClicked, panel, &WebLinks::openSiteOrMail);
    connect(panel, &WinMain::buildClicked, panel, &WebLinks::openFaq);
    connect(panel, &WinMain::readoutClicked, panel, &Fncts::PressPapTxt);
    connect(panel, &WinMain::closeRequested, m_openClose, &PanelOpenClose::closeProgram);

    // The menu commands.
    onMenuItem(m_menuBar->clearItem(), veil, [veil] { veil->EffDessForm(PaintRequest::erase()); });
    // Exactly what a click on the size readout copies.
    onMenuItem(m_menuBar->copyItem(), panel, [panel] { Fncts::PressPapTxt(panel->sizeReadout()); });
    onMenuItem(m_menuBar->quitItem(), panel, [panel] { panel->close(); });
    onMenuItem(m_menuBar->chooseMagnifierItem(), m_magnifier,
               [magnifier = m_magnifier] { magnifier->chooseAndLaunch(); });
    // The triangle's own action folds or unfolds the panel.
    onMenuItem(m_menuBar->preferencesItem(), panel, [panel] { panel->setUnfolded(!panel->isUnfolded()); });

    // A second start of the program hands over to this one.
    connect(&platform::System::events(), &platform::SystemEvents::activationRequested, panel,
            [] { Fncts::AppliAuPplan(); });
    connect(&platform::System::events(), &platform::SystemEvents::terminationRequested, m_openClose,
            &PanelOpenClose::closeProgram);
    // Any other end of the event loop still runs the closing sequence.
    connect(this, &QCoreApplication::aboutToQuit, m_openClose, &PanelOpenClose::closeProgram);
}

template<typename Command> void App::onMenuItem(QAction *item, QObject *context, Command command)
{
    connect(item, &QAction::triggered, context, [this, item, command] {
        // A shortcut may arrive between a change and the update it causes: check again.
        updateMenuItems();
        if (item->isEnabled())
            command();
    });
}

void App::updateMenuItems()
{
    const bool live = m_lifecycle.menusLive();
    for (QAction *item : {m_menuBar->chooseMagnifierItem(), m_menuBar->preferencesItem(), m_menuBar->quitItem()})
        item->setEnabled(live);
    const bool clear = live && m_veil && !m_veil->mouseDown() && m_veil->shapeExists();
    m_menuBar->clearItem()->setEnabled(clear);
    // Copy follows Clear: there is a measurement to copy exactly when there is one to clear.
    m_menuBar->copyItem()->setEnabled(clear);
    m_displayMenu->setEnabled(live);
}

void App::findStartupDisk()
{
    const FileElement applications(platform::folders().applicationsFolder());
    m_startupDisk = applications.isNull() ? FileElement() : Fncts::Volume_f(applications);
    if (!Fncts::PasNil_Existe_Alias(m_startupDisk, true))
        Fncts::errorReport(QStringLiteral("DisqueDem (StartupDisk) = not exists !"));
}

void App::applicationActivated()
{
    m_front = true;
    if (m_lifecycle.controlsLive() && m_veil && !m_veil->isVisible())
        m_veil->show();
}

void App::applicationDeactivated() { m_front = false; }

void App::veilActiveChanged(bool active)
{
    if (!m_lifecycle.controlsLive() || !m_panel)
        return;
    if (active) {
        if (m_panel->opacityPercent() > 5)
            setFrontButtonQuietly(true);
    } else if (m_lifecycle.state() != Lifecycle::State::Modal && !m_magnifier->settling()) {
        // Not to a dialog of the program, such as the picture chooser, nor to the magnifier
        // starting, after which the program comes back in front.
        setFrontButtonQuietly(false);
    }
}

void App::veilOpacityChanged(int percent)
{
    if (percent < 5)
        setFrontButtonQuietly(false);
    else if (m_front && m_veil->isVisible())
        setFrontButtonQuietly(true);
}

void App::veilDismissed()
{
    // As the front button hides it: the veil keeps its shape, picture, opacity and mode.
    setFrontButtonQuietly(false);
    m_veil->hide();
}

void App::setFrontButtonQuietly(bool pressed)
{
    if (m_panel)
        m_panel->setFrontPressedQuietly(pressed);
}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportUnhandled(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandled(QStringLiteral("unknown exception"));
    }
    return false;
}

void App::reportUnhandled(const QString &what)
{
    platform::dialogs().messageBox(QStringLiteral("An exception was not handled:\n") + what
                                   + QStringLiteral("\nThe application must shut down."));
    std::_Exit(1);
}
