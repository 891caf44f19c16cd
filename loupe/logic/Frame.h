// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/Layout.h"

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QString>

// One picture of the loupe: the captured pixels as crisp cells, the grid between them, the
// centre cell's outline, and the status line under them.
namespace loupe {

// Cells with no captured pixel behind them (off every screen).
inline constexpr QRgb Outside = 0xff303030;

// The line between cells: the cell's own colour pushed a third of the way to black, or to
// white for a dark cell, so that it shows on any colour without hiding it.
QRgb gridColour(QRgb cell);
// The centre cell's outline: black around a light colour, white around a dark one.
QRgb outlineColour(QRgb cell);

// Paints the view part of target (layout.view, from its top-left) from capture, whose top-left
// pixel is screen pixel captureOrigin. Every cell is zoom x zoom view pixels of one colour; from
// GridFromZoom up the first row and column of each cell are the grid; the outline lies on the
// grid lines around the centre cell. target must be Format_RGB32 and at least as big as the view.
void paintCells(QImage &target, const Layout &layout, const QImage &capture, QPoint captureOrigin);

// Height of the status line under the view for target's font.
int statusHeight();
// The room for text in a status band that wide, for fitStatus().
int statusTextWidth(int bandWidth);
// Writes text, already fitted, in the status band under the view; a frozen view's band is
// tinted as well.
void paintStatus(QPainter &painter, const QRect &band, const QString &text, bool frozen = false);
// The same in target, below viewHeight.
void paintStatus(QImage &target, int viewHeight, const QString &text, bool frozen = false);

} // namespace loupe
