// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

namespace loupe {

// Takes the pointer and the screens from another source and reads pixels its own way. In a
// Wayland session the X display still gives the screens, and the pointer while it is over an X
// window; a source that learns the pointer elsewhere (from the veil, say) can be given instead.
class ForwardingSource : public ScreenSource {
public:
    explicit ForwardingSource(ScreenSource &desktop) : m_desktop(desktop) {}
    QPoint pointer() const override { return m_desktop.pointer(); }
    QPoint devicePointer() const override { return m_desktop.devicePointer(); }
    void movePointer(QPoint deviceDelta) override { m_desktop.movePointer(deviceDelta); }
    std::optional<ScreenInfo> screenAt(QPoint position) const override { return m_desktop.screenAt(position); }

protected:
    ScreenSource &desktop() const { return m_desktop; }

private:
    ScreenSource &m_desktop;
};

// A real X server: its root window has every pixel.
class DesktopPixels final : public ForwardingSource {
public:
    using ForwardingSource::ForwardingSource;
    QImage grab(const QRect &device, const ScreenInfo &screen) override { return desktop().grab(device, screen); }
};

// A session where nothing can read the screen: no pixels rather than XWayland's black root.
class NoCaptureSource final : public ForwardingSource {
public:
    using ForwardingSource::ForwardingSource;
    QImage grab(const QRect &, const ScreenInfo &) override { return {}; }
};

} // namespace loupe
