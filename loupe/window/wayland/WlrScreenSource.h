// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <QString>

#include <memory>

namespace loupe {

struct WaylandAttempt {
    bool reachable = false;               // a compositor answered
    std::unique_ptr<ScreenSource> source; // set when it offers wlroots screen-copy
};

// Connects to the compositor named as WAYLAND_DISPLAY names it (empty: libwayland's default) on
// a connection of the loupe's own; the pointer and screens still come from desktop. Built
// without libwayland, it reaches nothing.
WaylandAttempt connectWlrScreencopy(ScreenSource &desktop, const QString &display);

} // namespace loupe
