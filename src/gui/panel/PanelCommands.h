// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"

#include <QObject>
#include <QTimer>

class Lifecycle;
class WinMain;
class WinTransp;

// What the panel's slider, front button and picture button do to the veil, and the veil's
// switch to and from full screen.
class PanelCommands : public QObject {
    Q_OBJECT
public:
    PanelCommands(Lifecycle &lifecycle, WinMain &panel, WinTransp &veil, QObject *parent = nullptr);

    void SliderTransp_ValueChanged(int percent);
    // pressed: the button's state after the click.
    void BevButtFront_Action(bool pressed, bool alt);
    void BevButtImgFd_Action(bool alt);

    // The veil to full screen or back to its window, with the size limits of that mode.
    void ChgtPleinEcr(bool fullScreen);

    // The picture laid into the veil, remembered for the settings and the next chooser.
    void rememberPicture(const FileElement &file);
    void forgetPicture();

private:
    // The window manager resizes a window after the request, not during it: the size limits
    // are frozen at the size it gives, looked at every tick, for at most 60.
    void freezeOnceFullScreen();
    void freezeStep();

    Lifecycle &m_lifecycle;
    WinMain &m_panel;
    WinTransp &m_veil;
    QTimer m_windowManager;
    int m_ticksWaited = 0;
};
