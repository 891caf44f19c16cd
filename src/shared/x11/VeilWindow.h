// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <xcb/xcb.h>

#include <optional>

// The veil's X window, marked by the program so that the loupe can stay above it and look
// beneath it.
namespace shared::x11 {

// A CARDINAL 1 on the veil's own (client) window.
inline constexpr char VeilProperty[] = "_VEILOMETER_VEIL";

struct VeilWindow {
    xcb_window_t frame = XCB_NONE;  // the root's child that holds it (itself without a window manager)
    xcb_window_t client = XCB_NONE; // the marked window
};

void markVeil(xcb_connection_t *connection, xcb_window_t window);

// The topmost viewable child of root that is or holds (two levels down at most, as window
// managers' frames do) a marked window; none when the veil is hidden or gone.
std::optional<VeilWindow> findVeil(xcb_connection_t *connection, xcb_window_t root);

} // namespace shared::x11
