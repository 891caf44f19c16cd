// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SwayPlace.h"

#include "shared/SwayIpc.h"

#include <QEvent>
#include <QWidget>

namespace {
constexpr int RetryMs = 40;
constexpr int Tries = 25; // a second: sway knows a window only once it has mapped it
} // namespace

SwayPlace::SwayPlace(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    m_timer.setInterval(RetryMs);
    connect(&m_timer, &QTimer::timeout, this, &SwayPlace::tryMove);
}

bool SwayPlace::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        m_wanted = m_window->geometry().topLeft();
        m_triesLeft = Tries;
        m_correcting = false;
        m_timer.start();
    } else if (event->type() == QEvent::Hide) {
        m_timer.stop();
    } else if (event->type() == QEvent::Move && m_correcting) {
        // sway places the frame (its border): once more by what the frame adds.
        m_correcting = false;
        const QPoint off = m_window->geometry().topLeft() - m_wanted;
        if (!off.isNull() && off.manhattanLength() < 200)
            shared::sway::moveWindow(quint32(m_window->winId()), m_wanted - off);
    }
    return false;
}

void SwayPlace::tryMove()
{
    if (shared::sway::moveWindow(quint32(m_window->winId()), m_wanted) || --m_triesLeft <= 0) {
        m_timer.stop();
        m_correcting = m_triesLeft > 0;
    }
}
