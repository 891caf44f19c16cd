// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace platform {

// Whether the space bar is physically down now. On X11 the server's keymap is asked; elsewhere
// an application-wide tracker of key presses and releases stands in.
class SpaceKeyState : public QObject {
public:
    SpaceKeyState();
    bool isDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool queryX11(bool *down);
    bool m_tracked = false;
    bool m_trackerInstalled = false;
    int m_keycode = -1; // -1: not looked up yet, 0: none
};

} // namespace platform
