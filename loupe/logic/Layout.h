// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the screen's pixels fall in the view. Screen positions are device pixels of the whole
// desktop (one cell is one physical pixel on a scaled screen); view positions are the loupe's
// own pixels. The centre pixel's cell sits in the middle of the view whatever the zoom, so a
// pointer near a screen edge shows the edge off-centre rather than moving the outline.
namespace loupe {

struct Layout {
    QSize view;
    int zoom = 0;
    QPoint centre;     // the screen pixel shown in the middle
    QPoint centreCell; // top-left view pixel of its cell
    QRect wanted;      // every screen pixel with a cell at least partly in the view

    // Top-left view pixel of a screen pixel's cell (possibly outside the view).
    QPoint cellOrigin(QPoint pixel) const;
    // The part of the wanted area that lies on a screen: what is worth capturing.
    QRect source(const QRect &screen) const { return wanted & screen; }
};

Layout layoutFor(QSize view, int zoom, QPoint centre);

// A screen as Qt gives it (logical rectangle and pixel ratio) in device pixels. Qt keeps a
// screen's top-left corner where the device puts it and scales only from there.
QRect deviceRect(const QRect &logicalScreen, qreal ratio);
// The device pixel under a logical position on that screen.
QPoint toDevice(QPoint logical, const QRect &logicalScreen, qreal ratio);

// What to ask a logical-pixel capture for so that it covers a device rectangle, and where that
// rectangle then starts in the captured picture.
struct GrabPlan {
    QRect logical;
    QPoint crop;
};
GrabPlan grabPlan(const QRect &device, qreal ratio);

} // namespace loupe
