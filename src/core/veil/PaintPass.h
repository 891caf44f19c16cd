#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/ShapeState.h"

#include <QList>

#include <optional>

// What one paint pass draws and writes. After an erase pass there are no readouts: the
// caller shows Veil::waitingReadouts instead.
struct PaintPass {
    QList<DrawOp> ops;
    std::optional<Readouts> readouts;
    bool erased = false;
};

namespace Veil {

// One whole paint pass: a ClearRect of the previous box when DrapDess is set, then exactly one
// step (erase, move or sizing, in that priority) and the shape's operations. The erase pass
// clears DrapDess; nothing else here sets it.
PaintPass paintPass(ShapeState &s, qint16 &MemX, qint16 &MemY, bool &DrapDess,
                    const PaintRequest &r);

} // namespace Veil
