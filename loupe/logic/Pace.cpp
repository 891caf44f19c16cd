// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Pace.h"

#include <algorithm>
#include <cmath>

namespace loupe {

Pace::Pace(double refreshRate)
{
    setRefreshRate(refreshRate);
    m_still = SettleTime; // nothing has moved yet
}

void Pace::setRefreshRate(double refreshRate)
{
    // A screen that reports nothing sensible is taken as an ordinary 60 Hz one.
    const double rate = (refreshRate >= 10 && refreshRate <= 500) ? refreshRate : 60;
    m_fast = std::max(1, int(std::lround(1000.0 / rate)));
}

Pace::Step Pace::look(bool moved)
{
    if (moved) {
        m_still = 0;
        m_idleLooks = 0;
        return {m_fast, true};
    }
    if (m_still < SettleTime) {
        m_still += m_fast;
        return {m_still < SettleTime ? m_fast : IdleInterval, false};
    }
    m_idleLooks = (m_idleLooks + 1) % IdleRefreshEvery;
    return {IdleInterval, m_idleLooks == 0};
}

} // namespace loupe
