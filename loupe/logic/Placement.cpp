// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Placement.h"

#include <algorithm>
#include <cstdint>

namespace loupe {

namespace {

// Edges as 64-bit numbers: a place near INT_MAX plus a width does not fit in an int.
struct Span {
    std::int64_t left, top, right, bottom; // right and bottom exclusive
};

Span spanOf(QPoint place, QSize size)
{
    return {place.x(), place.y(), std::int64_t(place.x()) + size.width(), std::int64_t(place.y()) + size.height()};
}

Span spanOf(const QRect &r)
{
    return {r.left(), r.top(), std::int64_t(r.left()) + r.width(), std::int64_t(r.top()) + r.height()};
}

std::int64_t overlap(const Span &a, const Span &b)
{
    const std::int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared gap between two rectangles, 0 when they touch or overlap. Coordinates stay within
// ±2^32, so the square fits.
std::int64_t gap(const Span &a, const Span &b)
{
    const std::int64_t dx = std::max<std::int64_t>({0, b.left - a.right, a.left - b.right});
    const std::int64_t dy = std::max<std::int64_t>({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

int clampInto(std::int64_t start, int length, std::int64_t areaStart, int areaLength)
{
    return int(std::clamp(start, areaStart, areaStart + areaLength - length));
}

} // namespace

Placement placeOnScreens(std::optional<QPoint> place, QSize size, const QList<QRect> &screens)
{
    QList<QRect> usable;
    for (const QRect &screen : screens)
        if (!screen.isEmpty())
            usable << screen;
    if (usable.isEmpty())
        return {size, std::nullopt};

    QRect target = usable.first();
    if (place) {
        const Span wanted = spanOf(*place, size);
        // The screen holding most of the window; among screens it misses, the closest. The
        // first wins a tie, so the primary screen is preferred.
        std::int64_t bestOverlap = -1, bestGap = 0;
        for (const QRect &screen : usable) {
            const Span s = spanOf(screen);
            const std::int64_t o = overlap(wanted, s), g = gap(wanted, s);
            if (o > bestOverlap || (o == 0 && bestOverlap == 0 && g < bestGap)) {
                bestOverlap = o;
                bestGap = g;
                target = screen;
            }
        }
    }

    const QSize fitted = size.boundedTo(target.size());
    if (!place)
        return {fitted, std::nullopt};
    return {fitted, QPoint(clampInto(place->x(), fitted.width(), target.left(), target.width()),
                           clampInto(place->y(), fitted.height(), target.top(), target.height()))};
}

} // namespace loupe
