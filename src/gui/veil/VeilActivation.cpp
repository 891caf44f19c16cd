// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilActivation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Parented to the veil, so it filters the veil's events for as long as the veil lives.
VeilActivation::VeilActivation(QWidget *veil) : QObject(veil), m_veil(veil) { veil->installEventFilter(this); }

bool VeilActivation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_veil && event->type() == QEvent::ActivationChange) {
        const bool active = m_veil->isActiveWindow();
        // Lost to the palette: the veil still counts as active, and no signal goes out.
        m_activeBehindPalette = !active && m_palette && QApplication::activeWindow() == m_palette;
        if (!m_activeBehindPalette)
            emit activeChanged(active);
    }
    return false;
}

void VeilActivation::paletteDeactivated()
{
    // Back on the veil, the veil stayed active all along, so there is nothing to report.
    if (!m_activeBehindPalette || m_veil->isActiveWindow())
        return;
    m_activeBehindPalette = false;
    emit activeChanged(false);
}
