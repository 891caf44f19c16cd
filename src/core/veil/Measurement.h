// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/ShapeInk.h"
#include "core/veil/ShapeState.h"
#include "core/veil/Units.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// What the veil measures: the shape's box and drag state, the anchor the drag started from, and
// whether a shape shows at all. Everything the panel and the veil show of it is worked out from
// this value alone, in device pixels.
struct Measurement {
    ShapeState shape;
    qint16 MemX = -1, MemY = -1; // the anchor
    bool exists = false;

    QRect box() const { return QRect(shape.RectL, shape.RectT, shape.RectW, shape.RectH); }
    QPoint anchor() const { return QPoint(MemX, MemY); }

    // The panel's three readouts in the chosen unit; the waiting text while there is no shape.
    Readouts readouts(const Veil::LengthFormat &format) const;
    // The size label's text ("W × H à L, T"); empty while there is no shape.
    QString labelText(const Veil::LengthFormat &format) const;
    // What a paint draws: the shape in ink and, when label is not empty and a box of labelSize
    // fits on the veil beside it, the label. Nothing while there is no shape.
    QList<DrawOp> drawing(const Veil::ShapeInk &ink, const QString &label, QSize labelSize, const QRect &veil) const;
};

namespace Veil {

// Exactly one step of m (erase, move or sizing, in that priority). An erase leaves no shape; a
// move or a sizing leaves one.
Measurement step(Measurement m, const PaintRequest &r);

} // namespace Veil
