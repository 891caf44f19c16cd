// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/PanelSymbols.h"

#include "gui/panel/SymbolIconEngine.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace PanelSymbols {

namespace {

QIcon symbol(SymbolIconEngine::Draw draw) { return QIcon(new SymbolIconEngine(std::move(draw))); }

void fillPolygon(QPainter &painter, std::initializer_list<QPointF> points, const QColor &colour)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    painter.fillPath(path, colour);
}

// The dark grey of the symbols that show a state or a direction rather than a thing.
QColor ink() { return QColor(0x33, 0x33, 0x33); }

} // namespace

QIcon front()
{
    // Two brackets: the veil's window, brought to the front.
    return symbol([](QPainter &painter) {
        QPen pen(Qt::black, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF({{4, 2.5}, {2.5, 2.5}, {2.5, 9.5}, {4, 9.5}}));
        painter.drawPolyline(QPolygonF({{8, 2.5}, {9.5, 2.5}, {9.5, 9.5}, {8, 9.5}}));
    });
}

QIcon picture()
{
    // A framed landscape: a picture laid in the veil.
    return symbol([](QPainter &painter) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 2.5, 9, 7));
        painter.setPen(Qt::NoPen);
        fillPolygon(painter, {{2, 9}, {5, 5.5}, {7, 7.5}, {8.2, 6.3}, {10, 9}}, Qt::black);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(8, 4.6), 0.9, 0.9);
    });
}

QIcon triangle(bool open)
{
    if (open)
        return symbol([](QPainter &painter) { fillPolygon(painter, {{2, 3.5}, {10, 3.5}, {6, 9}}, ink()); });
    return symbol([](QPainter &painter) { fillPolygon(painter, {{3.5, 2}, {3.5, 10}, {9, 6}}, ink()); });
}

QIcon more(Qt::Orientation direction)
{
    return symbol([direction](QPainter &painter) {
        if (direction == Qt::Vertical) {
            // Pointing down: the horizontal one turned a quarter.
            painter.translate(SymbolIconEngine::Grid, 0);
            painter.rotate(90);
        }
        painter.setPen(QPen(ink(), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPolyline(QPolygonF({{2.5, 3}, {5.5, 6}, {2.5, 9}}));
        painter.drawPolyline(QPolygonF({{6.5, 3}, {9.5, 6}, {6.5, 9}}));
    });
}

void apply(QToolButton *button, const QIcon &icon)
{
    button->setArrowType(Qt::NoArrow);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A 1-px bevel around a 12-px button leaves 10 px for the symbol.
    const int side = qMax(8, qMin(button->width(), button->height()) - 2);
    button->setIconSize(QSize(side, side));
}

} // namespace PanelSymbols
