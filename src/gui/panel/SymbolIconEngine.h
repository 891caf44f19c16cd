// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIconEngine>

#include <functional>

class QPainter;

// An icon drawn by a function on a 12 x 12 grid, scaled to whatever size is asked: sharp at any
// scale, like a vector file, without loading an SVG renderer at start.
class SymbolIconEngine : public QIconEngine {
public:
    using Draw = std::function<void(QPainter &)>;
    explicit SymbolIconEngine(Draw draw);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

    static constexpr qreal Grid = 12;

private:
    Draw m_draw;
};
