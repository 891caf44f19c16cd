#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/ShapeState.h"

#include <QList>
#include <QRect>
#include <QRegion>

// What a paint request damages on the veil, worked out when the request is made: the pass
// itself only runs later, inside the repaint, so the repaint must already cover whatever the
// pass will clear and draw.
namespace Veil {

// The box of the pixels the drawing operations cover; a ClearRect draws nothing.
QRect drawnBox(const QList<DrawOp> &ops);

// The box the next paint pass will draw for r from this state, the pass's own geometry run on
// copies: nothing is changed.
QRect nextDrawnBox(ShapeState s, qint16 MemX, qint16 MemY, bool DrapDess, const PaintRequest &r);

// What must be repainted for r: what is on screen now (drawn), the box the pass will clear,
// and what it will draw.
QRegion damagedRegion(const QRect &drawn, const ShapeState &s, qint16 MemX, qint16 MemY, bool DrapDess,
                      const PaintRequest &r);

} // namespace Veil
