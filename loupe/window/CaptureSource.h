// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/CaptureChoice.h"
#include "window/ScreenSource.h"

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

private:
    ScreenSource &m_desktop;
    std::unique_ptr<ScreenSource> m_own;
    CaptureKind m_kind = CaptureKind::X11;
};

} // namespace loupe
