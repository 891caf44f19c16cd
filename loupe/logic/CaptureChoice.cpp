// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/CaptureChoice.h"

namespace loupe {

namespace {

bool waylandSessionType(const SessionEnvironment &environment)
{
    return environment.sessionType.trimmed().compare(QLatin1StringView("wayland"), Qt::CaseInsensitive) == 0;
}

bool runsDesktop(const SessionEnvironment &environment, QLatin1StringView name)
{
    if (!mayBeWayland(environment))
        return false;
    const QStringList desktops = environment.currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &desktop : desktops)
        if (desktop.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

SessionEnvironment SessionEnvironment::from(const QProcessEnvironment &environment)
{
    return SessionEnvironment{environment.value(QStringLiteral("WAYLAND_DISPLAY")),
                              environment.value(QStringLiteral("XDG_SESSION_TYPE")),
                              environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))};
}

bool mayBeWayland(const SessionEnvironment &environment)
{
    return !environment.waylandDisplay.trimmed().isEmpty() || waylandSessionType(environment);
}

bool mayOfferKWinScreenShot(const SessionEnvironment &environment)
{
    return runsDesktop(environment, QLatin1StringView("KDE"));
}

bool mayOfferMutterScreenCast(const SessionEnvironment &environment)
{
    return runsDesktop(environment, QLatin1StringView("GNOME"));
}

bool mayAskForCursorData(const SessionEnvironment &environment)
{
    return !mayOfferMutterScreenCast(environment);
}

CaptureKind chooseCapture(const SessionEnvironment &environment, const CompositorOffers &offers)
{
    if (!mayBeWayland(environment))
        return CaptureKind::X11;
    if (!offers.reachable) {
        // A WAYLAND_DISPLAY left behind in an X session names no compositor: the X server is
        // real. In a session that calls itself Wayland, the X display can only be XWayland.
        return waylandSessionType(environment) ? CaptureKind::None : CaptureKind::X11;
    }
    if (offers.wlrScreencopy)
        return CaptureKind::WlrScreencopy;
    if (offers.kwinScreenShot)
        return CaptureKind::KWinScreenShot;
    if (offers.mutterScreenCast)
        return CaptureKind::MutterScreenCast;
    // Last: it may ask the user, and its pixels come through a sandbox's extra hops.
    if (offers.portalScreenCast && waylandSessionType(environment))
        return CaptureKind::PortalScreenCast;
    return CaptureKind::None;
}

} // namespace loupe
