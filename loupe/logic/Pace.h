// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How often the loupe looks at the pointer: at the display's refresh rate while it moves, then,
// once it has been still for a moment, a cheap poll that captures nothing. A still pointer
// over a changing screen still gets a fresh picture now and then, so that the colour shown is
// never long out of date.
namespace loupe {

class Pace {
public:
    static constexpr int IdleInterval = 250;   // ms between looks at a still pointer
    static constexpr int SettleTime = 500;     // ms of stillness before slowing down
    static constexpr int IdleRefreshEvery = 4; // idle looks per fresh capture (1 s)

    explicit Pace(double refreshRate = 60);
    // The pointer went to a screen with another rate.
    void setRefreshRate(double refreshRate);

    struct Step {
        int interval; // ms until the next look
        bool capture; // whether this look captures the screen again
        friend bool operator==(const Step &, const Step &) = default;
    };
    // One look: moved is whether the pointer (or anything else shown) changed since the last.
    Step look(bool moved);
    int fastInterval() const { return m_fast; }
    bool idle() const { return m_still >= SettleTime; }

private:
    int m_fast;
    int m_still = 0;
    int m_idleLooks = 0;
};

} // namespace loupe
