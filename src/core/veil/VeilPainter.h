// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

class QPainter;

// Painting of a whole veil pass: background colour, the backdrop picture at (0, 0) at its own
// size, then the shape's operations.
namespace Veil {

// The picture in the form that paints fastest: RGB32 when every pixel is opaque (then it is
// copied, not blended), ARGB32_Premultiplied otherwise; device pixel ratio 1, so that one
// picture pixel is one veil pixel. A null picture stays null.
QImage prepareBackdrop(const QImage &picture);

// Restores the background in rect: the colour, and the part of backdrop that lies in rect.
// A backdrop with an alpha channel is blended over the colour. The sheet so made replaces what
// was there (no blending with old pixels) and carries sheetAlpha (0 to 255) on a surface with
// an alpha channel; a surface without one shows it opaque.
void paintBackground(QPainter &p, const QRect &rect, const QColor &background, const QImage &backdrop,
                     int sheetAlpha = 255);

// Paints the background over area, then runs ops, which are drawn opaque over the sheet.
void renderVeil(QPainter &p, const QRegion &area, const QColor &background, const QImage &backdrop,
                const QList<DrawOp> &ops, int sheetAlpha = 255);

// The sheet's alpha for an opacity in per cent, 0 to 100.
int alphaForPercent(int percent);

} // namespace Veil
