// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"

#include <QObject>

class FileElement;
class Magnifier;
class WinMain;
class WinTransp;

// The settings file: read into the panel, the veil and the magnifier while the panel opens,
// written from them while it closes. Between the two the settings live only there.
class PanelSettings : public QObject {
    Q_OBJECT
public:
    PanelSettings(const FileElement &startupDisk, WinMain &panel, WinTransp &veil, Magnifier &magnifier,
                  QObject *parent = nullptr);

    // The folder the file lives in: the user's preferences folder, or one beside the program,
    // made when missing. False when there is none to use.
    bool settleFolder();
    const FileElement &DossierPref() const { return m_dossierPref; }

    // Reads the file and applies it; true when no settings were read (no file, or one that
    // could not be read).
    bool PrefsCharger();
    // Writes the file; nothing when the folder is not usable.
    void PrefsSauver();

private:
    const FileElement &m_startupDisk;
    WinMain &m_panel;
    WinTransp &m_veil;
    Magnifier &m_magnifier;
    FileElement m_dossierPref;
};
