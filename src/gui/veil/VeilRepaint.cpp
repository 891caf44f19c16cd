// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilRepaint.h"

#include "core/veil/DevicePixels.h"

#include <QWidget>

#include <utility>

VeilRepaint::VeilRepaint(QWidget *veil)
    : m_veil(veil), m_pacer(veil, [this] { m_veil->update(std::exchange(m_damage, QRegion())); })
{
}

void VeilRepaint::damage(const QRegion &device)
{
    // Qt repaints in logical pixels: every logical pixel a damaged device pixel touches.
    const qreal ratio = m_veil->devicePixelRatio();
    for (const QRect &r : device)
        m_damage += Veil::toLogical(r, ratio).toAlignedRect();
    m_pacer.request();
}
