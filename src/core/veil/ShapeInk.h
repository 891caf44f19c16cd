// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The colours the shape is drawn in: a short list that reads on any mock-up, or the one of them
// that stands out most from what lies under the shape.
namespace Veil {

enum class ShapeColour { Magenta, Black, White, Red, Cyan, Automatic };

// The outline (and the one pixel of a 1 x 1 box), the guide line under it, and the size label's
// text and border on a pill of a shade near the outline's, never the same, so that the label is
// not taken for the shape's own pixels.
struct ShapeInk {
    QColor outline, guide, labelText, labelFill;
    friend bool operator==(const ShapeInk &, const ShapeInk &) = default;
};

// Every choice, in the order a menu offers them; Magenta, the historic pair, first.
QList<ShapeColour> shapeColours();
// The word kept in the display settings, and back; an unknown word gives fallback.
QString shapeColourKey(ShapeColour colour);
ShapeColour shapeColourFromKey(const QString &key, ShapeColour fallback = ShapeColour::Magenta);

// The fixed ink of a colour; Automatic has none of its own and gives Magenta's.
ShapeInk fixedInk(ShapeColour colour);

// WCAG contrast ratio of two opaque colours, from 1 (same luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The fixed ink whose outline contrasts best with every sample at once: the one whose worst
// contrast over samples is highest (the list's order breaks ties). No samples: Magenta's.
ShapeInk contrastingInk(const QList<QRgb> &samples);

// What the sheet shows under the outline of box, a few points a side: backdrop where it lies,
// over the background colour, and the background colour elsewhere.
QList<QRgb> outlineSamples(const QRect &box, const QColor &background, const QImage &backdrop);

} // namespace Veil
