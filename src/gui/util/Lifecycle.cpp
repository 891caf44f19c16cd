// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/Lifecycle.h"

// Modal is derived only from Running; while Starting or Closing, open dialogs are counted but not
// shown in the state.
Lifecycle::State Lifecycle::state() const { return m_stage == State::Running && m_modals > 0 ? State::Modal : m_stage; }

void Lifecycle::setState(State stage) { change(stage, m_modals); }

void Lifecycle::modalStarted() { change(m_stage, m_modals + 1); }

void Lifecycle::modalEnded()
{
    // An end with no dialog counted is ignored, so the count never goes below zero.
    if (m_modals > 0)
        change(m_stage, m_modals - 1);
}

void Lifecycle::change(State stage, int modals)
{
    const State before = state();
    m_stage = stage;
    m_modals = modals;
    // Derived states are compared, so a nested dialog (count 1 to 2) emits nothing.
    if (state() != before)
        emit changed(state());
}
