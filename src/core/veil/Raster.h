// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Pixel-exact outlines, as runs of pixels to fill: QPainter's own lines and ellipses choose
// their pixels by rules that put some off the ideal curve or outside the box.
namespace Veil {

// The line from from to to, both end points included: on every column (or row, when the line
// is steeper than 45 degrees) the pixel nearest the line, halves rounded down the screen or to
// the right, so that the line drawn the other way covers the same pixels.
QList<QRect> lineRuns(QPoint from, QPoint to);

// The outline of the oval inscribed in box: through the centres of the middle pixels of its
// four sides, inside it, symmetric about both of its axes, one pixel thick and without gaps.
// A box one or two pixels wide or high gives the whole box. Runs may overlap. Exact for boxes
// up to 32767 pixels a side, as far as the veil's 16-bit coordinates reach.
QList<QRect> ovalOutlineRuns(const QRect &box);

} // namespace Veil
