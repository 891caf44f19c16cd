// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/Units.h"

#include <QRect>
#include <QSize>
#include <QString>

// The small label beside the shape that shows its size and where it lies.
namespace Veil {

// Gap in pixels between the shape's box and the label.
inline constexpr int LabelGap = 3;

// Where a label of the given size goes: just outside the shape's bottom-right corner, else the
// nearest other corner that keeps it on the veil, else beside or above/below the shape along
// an edge; never over a pixel of the shape's box. An empty rect when it fits nowhere (a shape
// covering the veil, a veil smaller than the label). All in veil pixels.
QRect labelPlacement(const QRect &shape, const QSize &label, const QRect &veil);

// "W × H à L, T" in the text's language: texte carries one insertion mark for the size and
// one for the position, as the table writes it.
QString labelText(const QString &texte, int width, int height, int left, int top);

// The same from device pixels, in the chosen unit. On a screen whose ratio is 1 the units agree
// and the text is the one above. Otherwise the size shows in both units, the chosen one first
// ("120 × 32 px · 60 × 16 pt"), and the position in the chosen unit only; French points part
// the position with "; " since their decimal mark is the comma ("170,5; 130").
QString labelText(const QString &texte, int width, int height, int left, int top, const LengthFormat &format);

} // namespace Veil
