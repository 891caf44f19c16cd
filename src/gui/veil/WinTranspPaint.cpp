// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "core/veil/VeilPainter.h"

#include <QPaintEvent>
#include <QPainter>

// Draws the shape as the last step left it; the steps themselves run when they are asked for.
void WinTransp::paintEvent(QPaintEvent *event)
{
    // Only the pacer's clock: a frame goes out now.
    m_pacer.painted();
    QPainter painter(this);
    const int alpha = m_translucent && m_percent >= 0 ? Veil::alphaForPercent(m_percent) : 255;
    Veil::renderVeil(painter, event->region(), palette().color(QPalette::Window), m_backdrop, m_ops, alpha);
}
