// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/EdgeFinder.h"
#include "core/veil/ShapeInk.h"
#include "core/veil/Units.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

// What the spacing tool draws while the pointer moves: the spans found under it, each a line
// with a short tick across either end, and a label with their lengths and the tolerance. All in
// device pixels.
namespace Veil {

// Which spans are measured: both, or only one while Shift or Ctrl is held.
enum class SpacingAxes { Both, Horizontal, Vertical };

// Pixels a tick reaches on either side of its span.
constexpr int SpacingTickReach = 3;
// The label keeps this far from the pointer, clear of the cursor's arrow.
constexpr int SpacingPointerClearance = 12;

// Shift wins over Ctrl when both are held.
SpacingAxes spacingAxes(bool shift, bool ctrl);

// What a click turns into the shape: the span alone when one axis is chosen, else the box
// between the four edges.
QRect spacingBox(const Spans &spans, SpacingAxes axes);

// "W × H · ±T", or one length alone for one axis; lengths in the chosen unit, ends included, the
// unit's symbol after them where points and pixels differ.
QString spacingLabelText(const Spans &spans, SpacingAxes axes, int tolerance, const LengthFormat &format);

// The lines, their ticks and, where it fits on the veil, the label of the given size beside the
// pointer. Everything opaque in the ink's outline colour.
QList<DrawOp> spacingOps(const Spans &spans, SpacingAxes axes, const ShapeInk &ink, const QString &label,
                         const QSize &labelSize, const QRect &veil);

// What to repaint when the drawing goes from before to after: the pixels of every operation that
// is not in both, within the veil. Thin lines stay thin regions, never their bounding box.
QRegion spacingDamage(const QList<DrawOp> &before, const QList<DrawOp> &after, const QRect &veil);

} // namespace Veil
