// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/DesktopWindows.h"

class QWidget;

// What the program tells the X11 window manager directly, where Qt's window flags say too little
// or say it too late. Every function does nothing without an X11 connection.
namespace platform::x11 {

bool available();
// _MOTIF_WM_HINTS with the functions and the matching frame buttons; moving stays allowed.
void setMotifHints(QWidget *window, const WindowFunctions &functions);
// WM_TRANSIENT_FOR of window, removed and written again so that the window manager reads it anew.
void setTransientFor(QWidget *window, QWidget *owner);
// Clicks on the window's area go through the window manager's frame around it as well (frames
// do not take the client's input shape over); the frame's own borders and title bar still take
// them. Undone with through = false.
void setFrameClickThrough(QWidget *window, bool through);
// Whether a compositing manager owns _NET_WM_CM_S<n> of the display's default screen.
bool compositorRunning();
// Whether the X server is XWayland.
bool isXWayland();
// _NET_WM_WINDOW_TYPE: type first, then normal ("_NET_WM_WINDOW_TYPE_UTILITY" or
// "_NET_WM_WINDOW_TYPE_NORMAL" alone). Qt writes it again when the window's flags change.
void setWindowType(QWidget *window, const char *type);
// Marks the window as the veil, for the loupe to find it (shared/x11/VeilWindow.h).
void markVeil(QWidget *window);
// Flushes what was asked so far to the X server.
void flush();

} // namespace platform::x11
