// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/ShapeState.h"
#include "core/veil/Units.h"

#include <QString>

// The shape's steps and readout texts. Pure functions on the shape state; the paint pass
// (Measurement.h) chooses which step runs. All arithmetic wraps to 16 bits like the stored values.
namespace Veil {

// Plain decimal digits, "-" only when negative, no grouping, whatever the locale.
QString formatNumber(qint64 n);

// Zeroes the box and radii; the drag direction and the three modes stay.
void erasePass(ShapeState &s);

// Shifts box and anchor alike so that the dragged corner pixel comes to the pointer (X, Y):
// a pure translation, which leaves a box already at the pointer where it is.
void moveStep(ShapeState &s, qint16 &MemX, qint16 &MemY, qint16 X, qint16 Y);

// Sizes the box from the anchor to the pointer of r, with r's centred and square modes.
void sizingStep(ShapeState &s, qint16 MemX, qint16 MemY, const PaintRequest &r);

// Size "W, H", rounded diagonal, angle in whole degrees followed by U+00B0.
Readouts readouts(const ShapeState &s);
// The same from a box in device pixels, its lengths in the chosen unit; the angle is the same in
// both.
Readouts readouts(const ShapeState &s, const LengthFormat &format);

// What the readouts show while there is no shape.
Readouts waitingReadouts(const QString &waiting);

} // namespace Veil
