// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "core/veil/VeilPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

// Draws the shape as the last step left it; the steps themselves run when they are asked for.
void WinTransp::paintEvent(QPaintEvent *event)
{
    // Only the pacer's clock: a frame goes out now.
    m_pacer.painted();
    QPainter painter(this);
    if (m_sheetHidden) {
        // Stepped aside for a capture of what lies beneath: nothing of the veil shows.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        return;
    }
    // Undoes Qt's scaling: one unit is one device pixel, so a one-pixel outline is one pixel
    // of the screen and the picture lies pixel for pixel.
    const qreal ratio = devicePixelRatio();
    painter.scale(1 / ratio, 1 / ratio);
    painter.setFont(labelFont());
    QRegion area;
    const QTransform toDevice = QTransform::fromScale(ratio, ratio);
    for (const QRect &r : event->region())
        area += toDevice.mapRect(QRectF(r)).toAlignedRect();
    const int alpha = m_translucent && m_percent >= 0 ? Veil::alphaForPercent(m_percent) : 255;
    Veil::renderVeil(painter, area & deviceRect(), palette().color(QPalette::Window), m_backdrop,
                     m_spacingOps.isEmpty() ? m_ops : m_ops + m_spacingOps, alpha);
}
