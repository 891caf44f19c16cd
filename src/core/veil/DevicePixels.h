// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

// The veil measures in device pixels, the screen's own, while Qt hands positions in logical
// coordinates. Qt's contract on a screen of ratio r whose top-left is o: the device position d
// arrives as (d - o) / r + o, and o is the same in both systems. The caller passes the ratio
// (and, for global positions, the top-left) of the screen the position lies on; a position local
// to a window has o = 0.
namespace Veil {

// The device pixel that the logical position lies in. Gives back d exactly for every d that
// arrived through Qt's division, so both edges of a drag move together whatever its start phase.
int toDevice(qreal logical, qreal ratio, int origin = 0);
QPoint toDevice(const QPointF &logical, qreal ratio, const QPoint &origin = {});

// Where Qt puts the device pixel's top-left corner, for placing things on a pixel.
qreal toLogical(int device, qreal ratio, int origin = 0);
QPointF toLogical(const QPoint &device, qreal ratio, const QPoint &origin = {});
// The logical rectangle covering exactly the device pixels of device.
QRectF toLogical(const QRect &device, qreal ratio, const QPoint &origin = {});

} // namespace Veil
