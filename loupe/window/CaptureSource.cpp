// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/CaptureSource.h"

#include "window/ForwardingSource.h"
#include "window/gnome/MutterScreenCast.h"
#include "window/kwin/KWinScreenShot.h"
#include "window/portal/PortalScreenCast.h"
#include "window/wayland/WlrScreenSource.h"

namespace loupe {

namespace {

// For tests: VEILOMETER_LOUPE_CAPTURE=portal takes the desktop portal's screen cast even where
// the compositor offers a more direct way, so that the portal can be checked on sway.
bool portalForced()
{
    return qEnvironmentVariable("VEILOMETER_LOUPE_CAPTURE").compare(QLatin1StringView("portal"), Qt::CaseInsensitive)
        == 0;
}

} // namespace

CaptureSource::CaptureSource(ScreenSource &desktop, const SessionEnvironment &environment) : m_desktop(desktop)
{
    if (!mayBeWayland(environment))
        return;
    const auto settled = [this](bool capturing) {
        if (m_settled)
            m_settled(capturing);
    };
    CompositorOffers offers;
    const bool forcePortal = portalForced();
    WaylandAttempt wayland = forcePortal ? WaylandAttempt{} : connectWlrScreencopy(desktop, environment.waylandDisplay);
    offers.reachable = forcePortal || wayland.reachable;
    offers.wlrScreencopy = wayland.source != nullptr;
    std::unique_ptr<ScreenSource> kwin;
    if (!forcePortal && !offers.wlrScreencopy && mayOfferKWinScreenShot(environment)) {
        kwin = connectKWinScreenShot(desktop);
        offers.kwinScreenShot = kwin != nullptr;
    }
    std::unique_ptr<ScreenSource> mutter;
    if (!forcePortal && offers.reachable && !offers.wlrScreencopy && !offers.kwinScreenShot
        && mayOfferMutterScreenCast(environment)) {
        mutter = connectMutterScreenCast(desktop, settled);
        offers.mutterScreenCast = mutter != nullptr;
    }
    std::unique_ptr<ScreenSource> portal;
    if (offers.reachable && !offers.wlrScreencopy && !offers.kwinScreenShot && !offers.mutterScreenCast) {
        portal = connectPortalScreenCast(desktop, settled, mayAskForCursorData(environment));
        offers.portalScreenCast = portal != nullptr;
    }
    m_kind = forcePortal && portal ? CaptureKind::PortalScreenCast : chooseCapture(environment, offers);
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
    case CaptureKind::PortalScreenCast:
        m_own = std::move(portal);
        break;
    case CaptureKind::None:
        m_own = std::make_unique<NoCaptureSource>(desktop);
        break;
    }
}

CaptureSource::~CaptureSource() = default;

} // namespace loupe
