// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"

#include <QObject>

struct AppFlags;
class WinMain;
class WinTransp;

// What the panel's slider, front button and picture button do to the veil, and the front
// button's state as the rest of the program sets it.
class PanelCommands : public QObject {
    Q_OBJECT
public:
    PanelCommands(AppFlags &flags, WinMain &panel, WinTransp &veil, QObject *parent = nullptr);

    void SliderTransp_ValueChanged(int percent);
    // pressed: the button's state after the click.
    void BevButtFront_Action(bool pressed, bool alt);
    void BevButtImgFd_Action(bool alt);

    // Sets the front button without running its action; afterwards initProg is true, also when
    // it was false before, as it always was.
    void ChgBevButtFront(bool pressed);
    // The veil to full screen or back to its window, with the size limits of that mode.
    void ChgtPleinEcr(bool fullScreen);

    // The picture laid into the veil, remembered for the settings and the next chooser.
    void rememberPicture(const FileElement &file);
    void forgetPicture();

private:
    static void waitForWindowManager(QWidget &window, QSize size);

    AppFlags &m_flags;
    WinMain &m_panel;
    WinTransp &m_veil;
};
