// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/CaptureSource.h"

#include "window/ForwardingSource.h"
#include "window/gnome/MutterScreenCast.h"
#include "window/kwin/KWinScreenShot.h"
#include "window/wayland/WlrScreenSource.h"

namespace loupe {

CaptureSource::CaptureSource(ScreenSource &desktop, const SessionEnvironment &environment) : m_desktop(desktop)
{
    if (!mayBeWayland(environment))
        return;
    CompositorOffers offers;
    WaylandAttempt wayland = connectWlrScreencopy(desktop, environment.waylandDisplay);
    offers.reachable = wayland.reachable;
    offers.wlrScreencopy = wayland.source != nullptr;
    std::unique_ptr<ScreenSource> kwin;
    if (!offers.wlrScreencopy && mayOfferKWinScreenShot(environment)) {
        kwin = connectKWinScreenShot(desktop);
        offers.kwinScreenShot = kwin != nullptr;
    }
    std::unique_ptr<ScreenSource> mutter;
    if (offers.reachable && !offers.wlrScreencopy && !offers.kwinScreenShot && mayOfferMutterScreenCast(environment)) {
        mutter = connectMutterScreenCast(desktop);
        offers.mutterScreenCast = mutter != nullptr;
    }
    m_kind = chooseCapture(environment, offers);
    switch (m_kind) {
    case CaptureKind::X11:
        break;
    case CaptureKind::WlrScreencopy:
        m_own = std::move(wayland.source);
        break;
    case CaptureKind::KWinScreenShot:
        m_own = std::move(kwin);
        break;
    case CaptureKind::MutterScreenCast:
        m_own = std::move(mutter);
        break;
    case CaptureKind::None:
        m_own = std::make_unique<NoCaptureSource>(desktop);
        break;
    }
}

CaptureSource::~CaptureSource() = default;

} // namespace loupe
