// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Which desktop the program's X11 windows live on, and what each asks of them. The program always
// speaks X11; in a Wayland session that is XWayland, composited by the Wayland compositor.
namespace DesktopSession {

enum class Kind { X11, Wlroots, KWin, Mutter, OtherWayland };

// xwayland: the X server is XWayland; currentDesktop: $XDG_CURRENT_DESKTOP (a ":"-separated list);
// swaySocket: $SWAYSOCK is set (sway names itself there even when the desktop variable is unset).
Kind detect(bool xwayland, const QString &currentDesktop, bool swaySocket);

struct Rules {
    // Every window is composited: per-pixel alpha shows whatever a compositor selection says.
    bool alwaysComposited = false;
    // A tiling compositor floats a window of this type instead of tiling it.
    bool veilAsUtility = false;
    // Real full screen hides all beneath (drawn black): cover the output with a frameless window.
    bool coverInsteadOfFullScreen = false;
    // The compositor hides utility windows of a program that is not active: the panel is typed a
    // normal window, kept above the veil as its transient.
    bool panelAsNormal = false;
};

Rules rules(Kind kind);

} // namespace DesktopSession
