// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wayland/WlrScreenSource.h"

#include "window/ForwardingSource.h"
#include "window/wayland/WlrScreencopy.h"

namespace loupe {

namespace {

class WlrScreenSource final : public ForwardingSource {
public:
    WlrScreenSource(ScreenSource &desktop, std::unique_ptr<WlrScreencopy> capture)
        : ForwardingSource(desktop), m_capture(std::move(capture))
    {
    }
    // The ScreenInfo is not used: the device rectangle goes to the screen-copy connection as it
    // stands.
    QImage grab(const QRect &device, const ScreenInfo &) override { return m_capture->grab(device); }

private:
    std::unique_ptr<WlrScreencopy> m_capture;
};

} // namespace

WaylandAttempt connectWlrScreencopy(ScreenSource &desktop, const QString &display)
{
    WlrScreencopy::Connection connection = WlrScreencopy::connect(display);
    WaylandAttempt attempt;
    attempt.reachable = connection.reachable;
    // A compositor that answered but offers no screen-copy or shm leaves source empty while
    // reachable stays true, so a caller can tell "no compositor" from "no capture".
    if (connection.capture)
        attempt.source = std::make_unique<WlrScreenSource>(desktop, std::move(connection.capture));
    return attempt;
}

} // namespace loupe
