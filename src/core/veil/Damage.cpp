#include "core/veil/Damage.h"

#include "core/veil/PaintPass.h"

namespace Veil {

namespace {

QRect opBox(const DrawOp &op)
{
    switch (op.kind) {
    case DrawOp::Kind::Rect:
    case DrawOp::Kind::Oval:
        return op.box.isEmpty() ? QRect() : op.box;
    case DrawOp::Kind::Line:
        // Every pixel of the line lies between its end points, on both axes.
        return QRect(QPoint(qMin(op.p1.x(), op.p2.x()), qMin(op.p1.y(), op.p2.y())),
                     QPoint(qMax(op.p1.x(), op.p2.x()), qMax(op.p1.y(), op.p2.y())));
    case DrawOp::Kind::Pixel:
        return QRect(op.p1, QSize(1, 1));
    case DrawOp::Kind::ClearRect:
    case DrawOp::Kind::SetColor:
        break;
    }
    return {};
}

} // namespace

QRect drawnBox(const QList<DrawOp> &ops)
{
    QRect box;
    for (const DrawOp &op : ops)
        box |= opBox(op);
    return box;
}

QRect nextDrawnBox(ShapeState s, qint16 MemX, qint16 MemY, bool DrapDess, const PaintRequest &r)
{
    return drawnBox(paintPass(s, MemX, MemY, DrapDess, r).ops);
}

QRegion damagedRegion(const QRect &drawn, const ShapeState &s, qint16 MemX, qint16 MemY, bool DrapDess,
                      const PaintRequest &r)
{
    QRegion region(drawn);
    const QRect cleared(s.RectL, s.RectT, s.RectW, s.RectH);
    if (DrapDess && !cleared.isEmpty())
        region += cleared;
    region += nextDrawnBox(s, MemX, MemY, DrapDess, r);
    return region;
}

} // namespace Veil
