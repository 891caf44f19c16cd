// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// A Boolean whose every change is reported to its owner, so that what depends on it is told at
// once and never lags behind.
class Flag {
public:
    explicit Flag(bool value = false) : m_value(value) {}
    Flag(const Flag &) = delete;
    Flag &operator=(const Flag &) = delete;

    Flag &operator=(bool value)
    {
        if (value != m_value) {
            m_value = value;
            if (m_changed)
                m_changed();
        }
        return *this;
    }
    operator bool() const { return m_value; }
    void onChange(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    bool m_value;
    std::function<void()> m_changed;
};
