// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Magnification: how many view pixels one screen pixel covers, in steps from 2 to 32.
namespace loupe {

inline constexpr int MinZoom = 2;
inline constexpr int MaxZoom = 32;
inline constexpr int DefaultZoom = 8;
// From this zoom up the cells are big enough to spare a line between them.
inline constexpr int GridFromZoom = 6;

int clampZoom(int zoom);
// The next step up or down; a zoom between steps (from a hand-edited file) goes to its
// neighbour step; the ends stay where they are.
int zoomIn(int zoom);
int zoomOut(int zoom);

} // namespace loupe
