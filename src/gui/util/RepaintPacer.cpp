// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/RepaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

RepaintPacer::RepaintPacer(QWidget *window) : QObject(window), m_window(window), m_pacer(window, [this] { paint(); })
{
    window->installEventFilter(this);
}

bool RepaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    // The window's pending repaints arrive as one update request: it is let through, or held
    // and sent again at the next frame.
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_sending)
        return false;
    m_inFilter = true;
    m_letThrough = false;
    m_pacer.request();
    m_inFilter = false;
    return !m_letThrough;
}

void RepaintPacer::paint()
{
    if (m_inFilter) {
        m_letThrough = true;
        return;
    }
    QEvent request(QEvent::UpdateRequest);
    m_sending = true;
    QCoreApplication::sendEvent(m_window, &request);
    m_sending = false;
}
