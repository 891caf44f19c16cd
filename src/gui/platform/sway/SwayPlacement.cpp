// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/sway/SwayPlacement.h"

#include "gui/platform/sway/SwayIpc.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {
constexpr int RetryMs = 40;
constexpr int Tries = 25; // a second: sway knows a window only once it has mapped it
} // namespace

SwayPlacement::SwayPlacement(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    m_timer.setInterval(RetryMs);
    connect(&m_timer, &QTimer::timeout, this, &SwayPlacement::tryMove);
}

bool SwayPlacement::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        m_wanted = m_window->geometry().topLeft();
        m_triesLeft = Tries;
        m_correcting = false;
        m_timer.start();
    } else if (event->type() == QEvent::Hide) {
        m_timer.stop();
    } else if (event->type() == QEvent::Move && m_correcting) {
        // sway places the frame (border, title bar): move once more by what the frame adds.
        m_correcting = false;
        const QPoint off = m_window->geometry().topLeft() - m_wanted;
        if (!off.isNull() && off.manhattanLength() < 200)
            sway::moveWindow(quint32(m_window->winId()), m_wanted - off);
    }
    return false;
}

void SwayPlacement::tryMove()
{
    if (sway::moveWindow(quint32(m_window->winId()), m_wanted) || --m_triesLeft <= 0) {
        m_timer.stop();
        m_correcting = m_triesLeft > 0;
    }
}

} // namespace platform
