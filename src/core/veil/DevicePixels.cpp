// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/DevicePixels.h"

#include <QtMath>

namespace Veil {

namespace {

// Floor keeps every edge on the pixel it lies in (round would move a shape's two edges apart at
// half pixels); the slack brings back a d / r * r that lands a hair below d (59.999999 is 60)
// and a position stored to 1/256 logical pixel, yet moves no real pointer by a visible amount.
constexpr qreal Slack = 1.0 / 64;

qreal usable(qreal ratio) { return ratio > 0 ? ratio : 1; }

} // namespace

int toDevice(qreal logical, qreal ratio, int origin)
{
    return origin + qFloor((logical - origin) * usable(ratio) + Slack);
}

QPoint toDevice(const QPointF &logical, qreal ratio, const QPoint &origin)
{
    return {toDevice(logical.x(), ratio, origin.x()), toDevice(logical.y(), ratio, origin.y())};
}

qreal toLogical(int device, qreal ratio, int origin) { return qreal(device - origin) / usable(ratio) + origin; }

QPointF toLogical(const QPoint &device, qreal ratio, const QPoint &origin)
{
    return {toLogical(device.x(), ratio, origin.x()), toLogical(device.y(), ratio, origin.y())};
}

QRectF toLogical(const QRect &device, qreal ratio, const QPoint &origin)
{
    const QPoint end(device.left() + device.width(), device.top() + device.height());
    return QRectF(toLogical(device.topLeft(), ratio, origin), toLogical(end, ratio, origin));
}

} // namespace Veil
