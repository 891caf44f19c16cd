// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/AppFlags.h"

#include <QApplication>
#include <QList>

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

// The application object: the program's global flags, its application-wide events, the menu
// commands, and the one place where the menu bar, the windows and the objects around the panel
// are made and wired.
class App : public QApplication, public AppFlags {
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

    // Recomputes the menu items' enabled states from DrapMenu and the veil's state.
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    // Menu commands (a leading underscore and capital is reserved in C++: the handlers drop it).
    bool EditClear_Action();
    bool EditCopy_Action();
    bool FichierQuitter_Action();
    bool FichChoixLoupe_Action();
    bool FichierPrefs_Action();
    // Sets the panel's front button without running its handler.
    void ChgBevButtFront(bool pressed);

    bool notify(QObject *receiver, QEvent *event) override;

    // Reports an error that no handler caught, in the platform's plain message box.
    static void reportUnhandled(const QString &what);

private:
    void registerMenuHandlers();
    void connectWindows();
    void modalStarted();
    void modalEnded();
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
    // DrapMenu as each modal dialog found it, to give it back when the dialog goes.
    QList<bool> m_menusBeforeModal;
};
