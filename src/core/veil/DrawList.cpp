// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/DrawList.h"

#include "core/veil/Raster.h"

#include <QDebug>
#include <QPainter>

// Fields in declaration order: kind, box, p1, p2, color, text, ink. Each factory leaves the fields
// its kind does not use at their defaults, so the defaulted operator== finds two ops of the same
// kind and arguments equal.
DrawOp DrawOp::setColor(const QColor &c) { return {Kind::SetColor, {}, {}, {}, c, {}, {}}; }

DrawOp DrawOp::line(int x1, int y1, int x2, int y2)
{
    return {Kind::Line, {}, QPoint(x1, y1), QPoint(x2, y2), {}, {}, {}};
}

DrawOp DrawOp::rect(int left, int top, int width, int height)
{
    return {Kind::Rect, QRect(left, top, width, height), {}, {}, {}, {}, {}};
}

DrawOp DrawOp::oval(int left, int top, int width, int height)
{
    return {Kind::Oval, QRect(left, top, width, height), {}, {}, {}, {}, {}};
}

DrawOp DrawOp::pixel(int x, int y) { return {Kind::Pixel, {}, QPoint(x, y), {}, {}, {}, {}}; }

DrawOp DrawOp::label(const QRect &box, const QString &text, const QColor &fill, const QColor &ink)
{
    // The fill is kept in color and the text and border colour in ink.
    return {Kind::Label, box, {}, {}, fill, text, ink};
}

QDebug operator<<(QDebug d, const DrawOp &op)
{
    // Puts back the stream's spacing when this returns, after nospace() below.
    QDebugStateSaver saver(d);
    d.nospace();
    const auto box = [&](const char *name) {
        d << name << '(' << op.box.x() << ", " << op.box.y() << ", " << op.box.width() << ", " << op.box.height()
          << ')';
    };
    switch (op.kind) {
    case DrawOp::Kind::Rect:
        box("Rect");
        break;
    case DrawOp::Kind::Oval:
        box("Oval");
        break;
    case DrawOp::Kind::SetColor:
        d << "SetColor(" << op.color.red() << ", " << op.color.green() << ", " << op.color.blue() << ')';
        break;
    case DrawOp::Kind::Line:
        d << "Line(" << op.p1.x() << ", " << op.p1.y() << ", " << op.p2.x() << ", " << op.p2.y() << ')';
        break;
    case DrawOp::Kind::Pixel:
        d << "Pixel(" << op.p1.x() << ", " << op.p1.y() << ')';
        break;
    case DrawOp::Kind::Label:
        box("Label");
        d << ' ' << op.text;
        break;
    }
    return d;
}

namespace Veil {

QList<DrawOp> shapeOps(const ShapeState &s, qint16 MemX, qint16 MemY, const ShapeInk &ink)
{
    // A 1x1 box draws no guide line, only its one pixel in the outline colour.
    if (s.RectW == 1 && s.RectH == 1)
        return {DrawOp::setColor(ink.outline), DrawOp::pixel(s.RectL, s.RectT)};

    // From a corner the offset is the whole drag; from the centre it stops one pixel short.
    const int a = s.MemDrCentre ? s.RayonW : s.RectW;
    const int b = s.MemDrCentre ? s.RayonH : s.RectH;
    // Dragged from a corner with RectW 10: a is 10, offsetX 9 with SignPlusX, or -9 without, so
    // the line covers 10 pixels like the box; from the centre with RayonW 5 the offset is 4.
    const int offsetX = s.SignPlusX ? a - 1 : 1 - a;
    const int offsetY = s.SignPlusY ? b - 1 : 1 - b;
    const DrawOp outline = s.MemDrOval ? DrawOp::oval(s.RectL, s.RectT, s.RectW, s.RectH)
                                       : DrawOp::rect(s.RectL, s.RectT, s.RectW, s.RectH);
    return {DrawOp::setColor(ink.guide), DrawOp::line(MemX, MemY, MemX + offsetX, MemY + offsetY),
            DrawOp::setColor(ink.outline), outline};
}

namespace {

// Filled rectangles rather than QPainter::drawRect: exact pixels for every size, including
// boxes one pixel wide, where a stroked rectangle covers one pixel too many each way.
void fillOutline(QPainter &p, const QRect &box, const QColor &c)
{
    // With a side of 2 or fewer pixels the outline covers the whole box, and the side strips below
    // would have no height.
    if (box.width() <= 2 || box.height() <= 2) {
        p.fillRect(box, c);
        return;
    }
    // Top and bottom rows span the width; the sides start one row lower and are height - 2 high,
    // so no pixel is painted twice. Box (0, 0, 5, 4): rows y 0 and 3, columns x 0 and 4 for y
    // 1..2.
    p.fillRect(QRect(box.left(), box.top(), box.width(), 1), c);
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), c);
    p.fillRect(QRect(box.left(), box.top() + 1, 1, box.height() - 2), c);
    p.fillRect(QRect(box.right(), box.top() + 1, 1, box.height() - 2), c);
}

void fillRuns(QPainter &p, const QList<QRect> &runs, const QColor &c)
{
    // No pen, so only the rectangles' own pixels are filled.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRects(runs.constData(), int(runs.size()));
}

// Opaque fill first, so that the text's smoothed edges blend with it and every pixel of the
// label stays opaque whatever the sheet's alpha.
void drawLabel(QPainter &p, const DrawOp &op)
{
    // Fill, then border; the clip one pixel inside keeps the text off the border, and save/restore
    // undo the hint, clip and pen.
    p.fillRect(op.box, op.color);
    fillOutline(p, op.box, op.ink);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setClipRect(op.box.adjusted(1, 1, -1, -1));
    p.setPen(op.ink);
    p.drawText(op.box, Qt::AlignCenter, op.text);
    p.restore();
}

} // namespace

void executeOps(QPainter &p, const QList<DrawOp> &ops)
{
    p.save();
    // Both set on p so the pixels drawn do not follow whatever hints and composition mode the
    // caller left on it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QColor color(Qt::black);
    for (const DrawOp &op : ops) {
        switch (op.kind) {
        case DrawOp::Kind::SetColor:
            color = op.color;
            break;
        case DrawOp::Kind::Line:
            // Lines and ovals are filled as the rectangles lineRuns and ovalOutlineRuns return.
            fillRuns(p, lineRuns(op.p1, op.p2), color);
            break;
        case DrawOp::Kind::Rect:
            // A box of zero or negative width or height draws nothing; lines and pixels have no
            // such check.
            if (!op.box.isEmpty())
                fillOutline(p, op.box, color);
            break;
        case DrawOp::Kind::Oval:
            if (!op.box.isEmpty())
                fillRuns(p, ovalOutlineRuns(op.box), color);
            break;
        case DrawOp::Kind::Pixel:
            p.fillRect(QRect(op.p1, QSize(1, 1)), color);
            break;
        case DrawOp::Kind::Label:
            if (!op.box.isEmpty())
                drawLabel(p, op);
            break;
        }
    }
    // Also undoes the pen and brush fillRuns set.
    p.restore();
}

} // namespace Veil
