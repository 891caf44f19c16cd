// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/PaintPass.h"

#include "core/veil/Geometry.h"

namespace Veil {

PaintPass step(ShapeState &s, qint16 &MemX, qint16 &MemY, bool &DrapDess, const PaintRequest &r)
{
    PaintPass pass;
    // An erase returns no operations and leaves readouts unset, so the caller knows to show the
    // waiting texts.
    if (r.P_DrapQueEff) {
        erasePass(s);
        DrapDess = false;
        pass.erased = true;
        return pass;
    }
    if (r.P_DrapQueDepl)
        moveStep(s, MemX, MemY, r.P_Xnbre, r.P_Ynbre);
    else
        sizingStep(s, MemX, MemY, r);

    // Built from the box the step just left.
    pass.ops = shapeOps(s, MemX, MemY);
    pass.readouts = readouts(s);
    return pass;
}

PaintPass paintPass(ShapeState &s, qint16 &MemX, qint16 &MemY, bool &DrapDess,
                    const PaintRequest &r)
{
    // Both taken before the step: it overwrites the box and an erase clears DrapDess, yet the
    // previous box must still be cleared.
    const DrawOp cleared = DrawOp::clearRect(s.RectL, s.RectT, s.RectW, s.RectH);
    const bool clears = DrapDess;
    PaintPass pass = step(s, MemX, MemY, DrapDess, r);
    if (clears)
        pass.ops.prepend(cleared);
    return pass;
}

} // namespace Veil
