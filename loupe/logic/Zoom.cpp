// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Zoom.h"

#include <algorithm>
#include <array>

namespace loupe {

namespace {
constexpr std::array Steps{2, 3, 4, 6, 8, 12, 16, 24, 32};
}

int clampZoom(int zoom) { return std::clamp(zoom, MinZoom, MaxZoom); }

int zoomIn(int zoom)
{
    // upper_bound needs Steps sorted: 10 goes to 12, and 32 finds no step above it and stays at
    // MaxZoom.
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), clampZoom(zoom));
    return next == Steps.end() ? MaxZoom : *next;
}

int zoomOut(int zoom)
{
    const auto next = std::lower_bound(Steps.begin(), Steps.end(), clampZoom(zoom));
    // lower_bound, then one step back: 10 goes to 8, and 2 stays at MinZoom.
    return next == Steps.begin() ? MinZoom : *(next - 1);
}

} // namespace loupe
