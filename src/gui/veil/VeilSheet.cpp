// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilSheet.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/util/Fncts.h"
#include "core/veil/VeilPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

void VeilSheet::setup(QWidget *veil)
{
    // Without a compositor the whole window fades, as the window manager allows.
    m_translucent = platform::desktop().compositorRunning();
    veil->setAttribute(Qt::WA_TranslucentBackground, m_translucent);
}

int VeilSheet::validPercent(int percent)
{
    if (percent >= 0 && percent <= 100)
        return percent;
    Fncts::BeepNbT(3);
    platform::dialogs().messageBox(
        QStringLiteral("Error ! Please contact the authors.\nTranspWin, PrCentTransp should be ≥ 0 and ≤ 100 !"));
    return 50;
}

bool VeilSheet::setPercent(QWidget *veil, int percent)
{
    m_percent = percent;
    if (!m_translucent)
        platform::desktop().setWindowOpacity(veil, percent / 100.0);
    // Below 5 % the veil counts as invisible: clicks go to what lies under it.
    platform::desktop().setInputTransparent(veil, percent < 5);
    return m_translucent;
}

void VeilSheet::paint(QWidget *veil, QPaintEvent *event, const VeilLook &look, const QList<DrawOp> &ops) const
{
    QPainter painter(veil);
    if (m_hidden) {
        // Stepped aside for a capture of what lies beneath: nothing of the veil shows.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        return;
    }
    // Undoes Qt's scaling: one unit is one device pixel, so a one-pixel outline is one pixel
    // of the screen and the picture lies pixel for pixel.
    const qreal ratio = veil->devicePixelRatio();
    painter.scale(1 / ratio, 1 / ratio);
    painter.setFont(look.font);
    QRegion area;
    for (const QRect &r : event->region())
        area += QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
    const int alpha = m_translucent && m_percent >= 0 ? Veil::alphaForPercent(m_percent) : 255;
    Veil::renderVeil(painter, area & look.veil, look.background, look.backdrop, ops, alpha);
}
