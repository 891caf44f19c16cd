// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/Lifecycle.h"
#include "gui/util/FileElement.h"

#include <QApplication>

class QAction;

class DisplayMenu;
class DisplaySettings;
class Magnifier;
class MenuBar1;
class PanelCommands;
class PanelOpenClose;
class PanelSettings;
class VersionCheck;
class WinMain;
class WinTransp;
class WindowKeeper;

// The application object: the program's lifecycle, its application-wide events,
// the menu commands, and the one place where the menu bar, the windows and the objects around the panel
// are made and wired.
class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // Makes the veil, the panel and the objects around them, connects them, then runs the
    // panel's opening: the program's real start. Once per run (tests close and open them again).
    void openWindows();
    // Deletes the panel, the veil and their objects; the menu bar stays with the application.
    void closeWindows();

    MenuBar1 *menuBar() const { return m_menuBar; }
    WinTransp *veil() const { return m_veil; }
    WinMain *panel() const { return m_panel; }
    Magnifier *magnifier() const { return m_magnifier; }
    PanelSettings *settings() const { return m_settings; }
    VersionCheck *versionCheck() const { return m_versionCheck; }
    DisplaySettings *displaySettings() const { return m_display; }
    DisplayMenu *displayMenu() const { return m_displayMenu; }
    Lifecycle &lifecycle() { return m_lifecycle; }

    // Recomputes the menu items' enabled states from the lifecycle and the veil's state.
    void updateMenuItems();
    // Finds the start-up disk, before the windows: the volume of the Applications folder.
    void findStartupDisk();
    const FileElement &startupDisk() const { return m_startupDisk; }
    // Whether the program is the active application.
    bool isFront() const { return m_front; }
    void applicationActivated();
    void applicationDeactivated();
    // Sets the panel's front button without running its action.
    void setFrontButtonQuietly(bool pressed);

    bool notify(QObject *receiver, QEvent *event) override;

    // Reports an error that no handler caught, in the platform's plain message box.
    static void reportUnhandled(const QString &what);

private:
    void connectWindows();
    // Runs a menu command when its item is enabled, checked again at the moment it is chosen.
    template<typename Command> void onMenuItem(QAction *item, QObject *context, Command command);
    void veilActiveChanged(bool active);
    void veilOpacityChanged(int percent);
    void veilDismissed();

    MenuBar1 *m_menuBar = nullptr;
    WinTransp *m_veil = nullptr;
    WinMain *m_panel = nullptr;
    WindowKeeper *m_keeper = nullptr;
    Magnifier *m_magnifier = nullptr;
    PanelSettings *m_settings = nullptr;
    PanelCommands *m_commands = nullptr;
    VersionCheck *m_versionCheck = nullptr;
    PanelOpenClose *m_openClose = nullptr;
    DisplaySettings *m_display = nullptr;
    DisplayMenu *m_displayMenu = nullptr;
    Lifecycle m_lifecycle;
    FileElement m_startupDisk;
    bool m_front = false;
};
