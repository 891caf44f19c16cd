// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class Lifecycle;
class Magnifier;
class PanelCommands;
class PanelSettings;
class VersionCheck;
class WinMain;
class WinTransp;

// The panel's opening, the program's real start: the settings' folder and file, both windows
// shown, the magnifier's start-up rule, the menus and the controls made live, and the note of a
// first start. And its closing, the program's one way out: the magnifier's end-of-run rule, the
// settings written, the program quit.
class PanelOpenClose : public QObject {
    Q_OBJECT
public:
    struct Parts {
        WinMain &panel;
        WinTransp &veil;
        PanelSettings &settings;
        Magnifier &magnifier;
        PanelCommands &commands;
        VersionCheck &versionCheck;
    };
    PanelOpenClose(Lifecycle &lifecycle, const Parts &parts, QObject *parent = nullptr);

    void openPanel();
    // Runs the closing sequence once, for the close box, Quit and a request from the system; a
    // request during the opening is carried out once the opening is over.
    void closeProgram();

private:
    void closePanel();

    Lifecycle &m_lifecycle;
    Parts m_parts;
    bool m_closed = false;
    bool m_opening = false;
    bool m_closeAfterOpening = false;
};
