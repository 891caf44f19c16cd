// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/ShapeInk.h"
#include "core/veil/ShapeState.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QDebug;
class QPainter;

// One drawing operation of a paint pass. Boxes count pixels: a box (l, t, w, h) covers
// exactly the pixels l..l+w-1 and t..t+h-1.
struct DrawOp {
    enum class Kind { SetColor, Line, Rect, Oval, Pixel, Label };

    Kind kind = Kind::SetColor;
    QRect box;     // Rect (outline), Oval (outline inscribed in the box), Label
    QPoint p1, p2; // Line from p1 to p2, both end points drawn; Pixel at p1
    QColor color;  // SetColor: the colour of the operations that follow; Label: its fill
    QString text;  // Label: centred in the box, in ink, inside a one-pixel border of ink
    QColor ink;

    static DrawOp setColor(const QColor &c);
    static DrawOp line(int x1, int y1, int x2, int y2);
    static DrawOp rect(int left, int top, int width, int height);
    static DrawOp oval(int left, int top, int width, int height);
    static DrawOp pixel(int x, int y);
    static DrawOp label(const QRect &box, const QString &text, const QColor &fill, const QColor &ink);

    friend bool operator==(const DrawOp &, const DrawOp &) = default;
};

QDebug operator<<(QDebug d, const DrawOp &op);

namespace Veil {

inline const QColor GuideLineColor(255, 0, 255);
inline const QColor OutlineColor(127, 0, 127);

// The operations that draw the shape as the state describes it: a single pixel for a 1x1
// box, else the guide line from the anchor and the outline of the rectangle or oval.
QList<DrawOp> shapeOps(const ShapeState &s, qint16 MemX, qint16 MemY,
                       const ShapeInk &ink = fixedInk(ShapeColour::Magenta));

// Runs ops on p with exact pixel coverage and no anti-aliasing (but for a label's text, drawn
// in the painter's font over its opaque fill). The colour before the first SetColor is black.
// The painter's state is restored afterwards.
void executeOps(QPainter &p, const QList<DrawOp> &ops);

} // namespace Veil
