// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/ShapeState.h"

// What the arrow keys do to a shape that is shown, as the request the next paint pass carries out.
namespace Veil {

// Moves the box and its anchor by (dx, dy): a move step that brings the dragged corner's pixel
// to where it lies now plus (dx, dy).
PaintRequest nudgeMove(const ShapeState &s, int dx, int dy);

// Grows (positive) or shrinks the width by dw and the height by dh, keeping the anchor where it
// is: the sizing step to the moved far corner. A centred shape changes its radii, so its sides
// change by twice as much. No side goes below one pixel (a radius below zero); the shape keeps
// its oval and centred modes and its direction, but is no longer held square.
PaintRequest nudgeSize(const ShapeState &s, qint16 MemX, qint16 MemY, int dw, int dh);

} // namespace Veil
