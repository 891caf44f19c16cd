// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRect>

// sway's IPC socket ($SWAYSOCK): sway centres a floating X11 window when it maps it and ignores
// the window's own requests to move, so a place is asked of sway itself.
namespace shared::sway {

// Whether a socket is named; no connection is made.
bool available();
// Moves the X11 window (by its id) so that its top-left lies at topLeft, in the layout's
// logical coordinates; false when sway could not be asked or refused.
bool moveWindow(quint32 x11Window, QPoint topLeft);
// Puts the floating X11 window above the other floating ones, where it is, leaving the focus
// where it was: sway raises a floating window whenever it is focused and keeps none above
// another. False when the window is not floating or sway could not be asked.
bool raiseFloating(quint32 x11Window);
// Gives the X11 window the focus; false when sway could not be asked or refused.
bool focusWindow(quint32 x11Window);

} // namespace shared::sway
