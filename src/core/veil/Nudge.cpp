// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Nudge.h"

#include <algorithm>

namespace Veil {

namespace {

qint16 clamp16(int v) { return qint16(std::clamp(v, -32768, 32767)); }

// The pixel of the box on the side it was dragged towards.
int farEdge(int start, int length, bool plus) { return plus ? start + length - 1 : start; }

// The far corner of a side of `length` pixels laid from the anchor in the drag's direction.
int farCorner(int anchor, int length, bool plus) { return plus ? anchor + length - 1 : anchor - (length - 1); }

} // namespace

PaintRequest nudgeMove(const ShapeState &s, int dx, int dy)
{
    const int x = farEdge(s.RectL, s.RectW, s.SignPlusX) + dx;
    const int y = farEdge(s.RectT, s.RectH, s.SignPlusY) + dy;
    return PaintRequest::move(clamp16(x), clamp16(y), {s.MemDrCentre, s.MemDrCarre, s.MemDrOval});
}

PaintRequest nudgeSize(const ShapeState &s, qint16 MemX, qint16 MemY, int dw, int dh)
{
    const ShapeKeys keys{s.MemDrCentre, false, s.MemDrOval};
    const int signX = s.SignPlusX ? 1 : -1, signY = s.SignPlusY ? 1 : -1;
    if (s.MemDrCentre) {
        const int rw = std::max(0, s.RayonW + dw), rh = std::max(0, s.RayonH + dh);
        return PaintRequest::resize(clamp16(MemX + signX * rw), clamp16(MemY + signY * rh), keys);
    }
    const int w = std::max(1, s.RectW + dw), h = std::max(1, s.RectH + dh);
    return PaintRequest::resize(clamp16(farCorner(MemX, w, s.SignPlusX)), clamp16(farCorner(MemY, h, s.SignPlusY)),
                                keys);
}

} // namespace Veil
