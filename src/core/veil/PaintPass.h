// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/ShapeState.h"

#include <QList>

#include <optional>

// What one step of the shape draws and writes. After an erase there are no readouts: the
// caller shows Veil::waitingReadouts instead.
struct PaintPass {
    QList<DrawOp> ops;
    std::optional<Readouts> readouts;
    bool erased = false;
};

namespace Veil {

// Exactly one step (erase, move or sizing, in that priority) and the operations that draw the
// shape it leaves: nothing after an erase. The erase clears DrapDess; nothing else here sets it.
PaintPass step(ShapeState &s, qint16 &MemX, qint16 &MemY, bool &DrapDess, const PaintRequest &r);

// The step as a whole pass over what the previous one left on screen: a ClearRect of the
// previous box when DrapDess is set, then the step's operations.
PaintPass paintPass(ShapeState &s, qint16 &MemX, qint16 &MemY, bool &DrapDess,
                    const PaintRequest &r);

} // namespace Veil
