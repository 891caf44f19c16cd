#include "core/veil/PaintPass.h"

#include "core/veil/Geometry.h"

namespace Veil {

PaintPass paintPass(ShapeState &s, qint16 &MemX, qint16 &MemY, bool &DrapDess,
                    const PaintRequest &r)
{
    PaintPass pass;
    if (DrapDess)
        pass.ops.append(DrawOp::clearRect(s.RectL, s.RectT, s.RectW, s.RectH));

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

    pass.ops.append(shapeOps(s, MemX, MemY));
    pass.readouts = readouts(s);
    return pass;
}

} // namespace Veil
