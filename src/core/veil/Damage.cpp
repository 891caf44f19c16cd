// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Damage.h"

namespace Veil {

namespace {

QRect opBox(const DrawOp &op)
{
    switch (op.kind) {
    case DrawOp::Kind::Rect:
    case DrawOp::Kind::Oval:
    case DrawOp::Kind::Label:
        return op.box.isEmpty() ? QRect() : op.box;
    case DrawOp::Kind::Line:
        // Every pixel of the line lies between its end points, on both axes.
        return QRect(QPoint(qMin(op.p1.x(), op.p2.x()), qMin(op.p1.y(), op.p2.y())),
                     QPoint(qMax(op.p1.x(), op.p2.x()), qMax(op.p1.y(), op.p2.y())));
    case DrawOp::Kind::Pixel:
        return QRect(op.p1, QSize(1, 1));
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

QRegion stepDamage(const QRect &drawnBefore, const QRect &drawnAfter, const QRect &veil)
{
    return (QRegion(drawnBefore) | drawnAfter) & veil;
}

} // namespace Veil
