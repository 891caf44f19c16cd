// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/CaptureChoice.h"
#include "window/CaptureRunner.h"
#include "window/ScreenSource.h"

#include <functional>
#include <memory>

namespace loupe {

// The screen source for the session the loupe runs in. desktop is the X11 one, which serves as
// it is on an X server and still gives the pointer and the screens in a Wayland session.
class CaptureSource {
public:
    CaptureSource(ScreenSource &desktop, const SessionEnvironment &environment);
    ~CaptureSource();
    // The back-end tried now, or the one chosen.
    CaptureKind kind() const { return m_runner.kind(); }
    // Pixels come: a back-end was chosen and it is not None. Until then, no pixels.
    bool capturing() const { return m_runner.decided() && kind() != CaptureKind::None; }
    // The same object throughout, whichever back-end is chosen and when.
    ScreenSource &source();
    // A back-end that gives pixels only later (a screen cast, once set up or once the user agreed)
    // calls back when it is known: true when its pixels come, false when none will. A screen cast
    // that breaks later (its stream, PipeWire or the compositor gone) calls back false too.
    void onSettled(std::function<void(bool)> settled) { m_runner.onSettled(std::move(settled)); }

private:
    class Chosen;
    class SessionBackends;

    std::unique_ptr<SessionBackends> m_backends;
    CaptureRunner m_runner;
    std::unique_ptr<Chosen> m_chosen;
};

} // namespace loupe
