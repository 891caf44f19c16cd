// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/CaptureChoice.h"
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
    CaptureKind kind() const { return m_kind; }
    ScreenSource &source() { return m_own ? *m_own : m_desktop; }
    // A source that may only give pixels later (the desktop portal's, once the user agreed) calls
    // back when it knows: true when its pixels come, false when none will. A screen cast that
    // breaks later (its stream, PipeWire or the compositor gone) calls back false too.
    void onSettled(std::function<void(bool)> settled) { m_settled = std::move(settled); }

private:
    ScreenSource &m_desktop;
    std::unique_ptr<ScreenSource> m_own;
    CaptureKind m_kind = CaptureKind::X11;
    std::function<void(bool)> m_settled;
};

} // namespace loupe
