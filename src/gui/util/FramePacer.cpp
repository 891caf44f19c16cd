// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

// Parented to the widget, the pacer is destroyed with it.
FramePacer::FramePacer(QWidget *widget, std::function<void()> update)
    : QObject(widget), m_widget(widget), m_update(std::move(update))
{
    m_timer.setSingleShot(true);
    // A single-shot precise timer ends the wait close to the frame's start.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::run);
}

int FramePacer::frameMs() const
{
    const QScreen *screen = m_widget->screen();
    const qreal hz = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    // The rate is clamped to 30..240 Hz: 60 Hz gives floor(16.67) = 16 ms, 144 Hz 6 ms, and an
    // unknown rate counts as 60.
    return int(std::floor(1000 / qBound<qreal>(30, hz, 240)));
}

void FramePacer::request()
{
    if (m_timer.isActive())
        return;
    // With no frame yet, a full frame counts as elapsed, so the first request runs at once.
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : frameMs();
    if (since >= frameMs())
        run();
    else
        m_timer.start(int(frameMs() - since));
}

void FramePacer::run()
{
    m_sinceFrame.start();
    m_update();
}

void FramePacer::painted() { m_sinceFrame.start(); }
