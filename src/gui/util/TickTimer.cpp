// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/TickTimer.h"

#include "gui/platform/System.h"

namespace {
// The poll runs about once a 60th of a second.
constexpr int TickMs = 16;
} // namespace

TickTimer::TickTimer(QObject *parent) : QObject(parent)
{
    m_poll.setTimerType(Qt::PreciseTimer);
    m_poll.setInterval(TickMs);
    connect(&m_poll, &QTimer::timeout, this, &TickTimer::look);
}

void TickTimer::start(quint16 ticks)
{
    // Restarting replaces the end, so a running wait is pushed back rather than doubled.
    m_end = platform::system().ticks() + ticks;
    m_poll.start();
}

void TickTimer::stop() { m_poll.stop(); }

void TickTimer::look()
{
    // A poll before the end does nothing; a wait of 0 ticks still elapses at the first poll, not
    // at once.
    if (platform::system().ticks() < m_end)
        return;
    m_poll.stop();
    emit elapsed();
}
