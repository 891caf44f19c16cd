// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Layout.h"

#include <cmath>

namespace loupe {

namespace {
// Truncating division, less one when there is a remainder and the signs differ. For example,
// floorDiv(-7, 2) = -3 - 1 = -4.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// For example, ceilDiv(7, 2) = -floorDiv(-7, 2) = 4.
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }
} // namespace

QPoint Layout::cellOrigin(QPoint pixel) const { return centreCell + (pixel - centre) * zoom; }

Layout layoutFor(QSize view, int zoom, QPoint centre)
{
    Layout l;
    l.view = view;
    l.zoom = zoom;
    l.centre = centre;
    // With a 240-pixel view and zoom 8, this gives (240 - 8) / 2 = 116. Floor division keeps it
    // right when zoom exceeds the view and the value is negative.
    l.centreCell = QPoint(floorDiv(view.width() - zoom, 2), floorDiv(view.height() - zoom, 2));
    // These count the cells even partly visible on each side of the centre cell. For example, 240,
    // 8 and 116 give ceil(116/8) = 15 both left and right, so wanted is 31 pixels wide.
    const int left = ceilDiv(l.centreCell.x(), zoom);
    const int above = ceilDiv(l.centreCell.y(), zoom);
    const int right = ceilDiv(view.width() - l.centreCell.x() - zoom, zoom);
    const int below = ceilDiv(view.height() - l.centreCell.y() - zoom, zoom);
    l.wanted = QRect(centre.x() - left, centre.y() - above, left + 1 + right, above + 1 + below);
    return l;
}

QRect deviceRect(const QRect &logicalScreen, qreal ratio)
{
    return QRect(logicalScreen.topLeft(),
                 QSize(qRound(logicalScreen.width() * ratio), qRound(logicalScreen.height() * ratio)));
}

QPoint toDevice(QPoint logical, const QRect &logicalScreen, qreal ratio)
{
    const QPoint offset = logical - logicalScreen.topLeft();
    // Flooring picks the device pixel that contains the logical position.
    return logicalScreen.topLeft() + QPoint(int(std::floor(offset.x() * ratio)), int(std::floor(offset.y() * ratio)));
}

GrabPlan grabPlan(const QRect &device, qreal ratio)
{
    // Floor and ceiling widen the logical rectangle so it covers the whole device rectangle. For
    // example, at ratio 1.5 a device left of 10 gives logical 6, and crop x is 10 - round(9) = 1.
    const int left = int(std::floor(device.left() / ratio));
    const int top = int(std::floor(device.top() / ratio));
    const int right = int(std::ceil((device.right() + 1) / ratio));
    const int bottom = int(std::ceil((device.bottom() + 1) / ratio));
    GrabPlan plan;
    plan.logical = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // Qt turns the logical corner back into device pixels by scaling and rounding.
    plan.crop = device.topLeft() - QPoint(qRound(left * ratio), qRound(top * ratio));
    return plan;
}

} // namespace loupe
