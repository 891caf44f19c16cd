// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/SymbolIconEngine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

SymbolIconEngine::SymbolIconEngine(Draw draw) : m_draw(std::move(draw)) {}

void SymbolIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // A painter without a device counts as ratio 1. The pixmap is drawn in device pixels and
    // tagged with the ratio, so a 10 x 10 rect at ratio 2 draws from a 20 x 20 pixmap.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * dpr, mode, state);
    drawn.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect, drawn);
}

QPixmap SymbolIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // An empty size gives a null pixmap, and the draw function is not called.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // Scoped so that painting ends before the image becomes a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 20-px side scales by 20/12, so grid point 6 lands at 10 px. Each axis scales on its
        // own, so a non-square size stretches the symbol.
        painter.scale(size.width() / Grid, size.height() / Grid);
        m_draw(painter);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Greyed out and the like as the style draws them for any icon.
    if (mode != QIcon::Normal && qApp)
        if (QStyle *style = QApplication::style())
            return style->generatedIconPixmap(mode, pixmap, nullptr);
    // Normal mode, or no application or style: the plain drawing.
    return pixmap;
}

// The clone holds its own copy of the draw function.
QIconEngine *SymbolIconEngine::clone() const { return new SymbolIconEngine(m_draw); }
