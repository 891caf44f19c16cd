// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/SpacingMarks.h"

#include "core/veil/Damage.h"
#include "core/veil/SizeLabel.h"

namespace Veil {

// Turns the spans found under the pointer into the spacing tool's drawing. spacingAxes picks which
// spans count from the modifier keys. spacingBox and spacingLabelText give the shape and the text
// for that choice. spacingOps builds the draw list, with the label placed by labelPlacement.
// spacingDamage compares two such lists, and its colour check relies on spacingOps putting the
// setColor operation first.
SpacingAxes spacingAxes(bool shift, bool ctrl)
{
    if (shift)
        return SpacingAxes::Horizontal;
    // Ctrl alone gives Vertical; with neither key held, both spans are measured.
    return ctrl ? SpacingAxes::Vertical : SpacingAxes::Both;
}

QRect spacingBox(const Spans &spans, SpacingAxes axes)
{
    switch (axes) {
    case SpacingAxes::Horizontal:
        return spans.horizontal();
    case SpacingAxes::Vertical:
        return spans.vertical();
    case SpacingAxes::Both:
        break;
    }
    // Both leaves the switch and takes the box between all four edges.
    return spans.box();
}

QString spacingLabelText(const Spans &spans, SpacingAxes axes, int tolerance, const LengthFormat &format)
{
    QString lengths;
    if (axes == SpacingAxes::Horizontal)
        lengths = formatLength(spans.width(), format);
    else if (axes == SpacingAxes::Vertical)
        lengths = formatLength(spans.height(), format);
    else
        lengths =
            formatLength(spans.width(), format) + QStringLiteral(" \u00D7 ") + formatLength(spans.height(), format);
    // The symbol follows in either unit once the ratio is positive and not 1. At ratio 2 in
    // points, spans of 121 by 32 device pixels read "60,5 × 16 pt" in French.
    if (scaled(format.ratio))
        lengths += QLatin1Char(' ') + unitsSymbol(format.units);
    // The tolerance is a bare whole number, with no unit and no conversion.
    return lengths + QStringLiteral(" \u00B7 \u00B1") + QString::number(tolerance);
}

QList<DrawOp> spacingOps(const Spans &spans, SpacingAxes axes, const ShapeInk &ink, const QString &label,
                         const QSize &labelSize, const QRect &veil)
{
    const int x = spans.start.x(), y = spans.start.y(), t = SpacingTickReach;
    QList<DrawOp> ops{DrawOp::setColor(ink.outline)};
    // Both and Horizontal draw the horizontal span at the pointer's row, with a tick across each
    // end.
    if (axes != SpacingAxes::Vertical) {
        ops.append(DrawOp::line(spans.left, y, spans.right, y));
        ops.append(DrawOp::line(spans.left, y - t, spans.left, y + t));
        ops.append(DrawOp::line(spans.right, y - t, spans.right, y + t));
    }
    if (axes != SpacingAxes::Horizontal) {
        ops.append(DrawOp::line(x, spans.top, x, spans.bottom));
        ops.append(DrawOp::line(x - t, spans.top, x + t, spans.top));
        ops.append(DrawOp::line(x - t, spans.bottom, x + t, spans.bottom));
    }
    // Placed as a shape's label around a square about the pointer: always in one of the quarters
    // the two spans leave free, never over a line.
    const int c = SpacingPointerClearance;
    // A 25 by 25 square centred on the pointer, x − 12 to x + 12 inclusive, stands in as the shape
    // the label keeps clear of.
    const QRect around(x - c, y - c, 2 * c + 1, 2 * c + 1);
    const QRect box = labelPlacement(around, labelSize, veil);
    // When the label fits nowhere or has no text, only the lines and ticks are drawn.
    if (!box.isEmpty() && !label.isEmpty())
        ops.append(DrawOp::label(box, label, ink.labelFill, ink.labelText));
    return ops;
}

QRegion spacingDamage(const QList<DrawOp> &before, const QList<DrawOp> &after, const QRect &veil)
{
    // A new colour repaints everything drawn in either.
    const bool sameInk = !before.isEmpty() && !after.isEmpty() && before.first() == after.first();
    QRegion damaged;
    // Operations are matched with DrawOp's ==. Without a shared first colour operation, or when
    // either list is empty, every operation of both lists is damaged.
    for (const DrawOp &op : before) {
        if (!sameInk || !after.contains(op))
            damaged += drawnBox({op});
    }
    for (const DrawOp &op : after) {
        if (!sameInk || !before.contains(op))
            damaged += drawnBox({op});
    }
    // Boxes reaching past the veil, such as ticks at an edge, are cut to it.
    return damaged & veil;
}

} // namespace Veil
