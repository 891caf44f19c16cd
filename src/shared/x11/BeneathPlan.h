// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

// Which parts of which top-level windows make up an area of the screen once one window (the
// veil) is taken away: the arithmetic of stacking and clipping, with no X server.
namespace shared::x11 {

struct StackedWindow {
    std::uint32_t id = 0;
    QRect rect;         // its content in root coordinates
    bool opaque = true; // false for a window with an alpha channel: what lies under it shows
};

struct BeneathPiece {
    std::uint32_t id = 0;
    QRect fetch;   // the smallest rectangle of the screen that holds what shows of it
    QRegion shown; // what shows of it, inside fetch
    bool blend = false;
};

struct BeneathPlan {
    // Bottom to top: painted in this order over the background they rebuild the area.
    std::vector<BeneathPiece> pieces;
    // The parts of the area no opaque window covers: the desktop's background shows there.
    QRegion background;
};

// windows: viewable top-level windows, bottom to top. The window skipped is left out as if
// unmapped; windows hidden under opaque ones are not fetched at all.
BeneathPlan planBeneath(const std::vector<StackedWindow> &windows, const QRect &area, std::uint32_t skipped);

} // namespace shared::x11
