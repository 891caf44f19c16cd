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

bool mayAskForCursorData(const SessionEnvironment &environment) { return !mayOfferMutterScreenCast(environment); }

bool portalForced(const QProcessEnvironment &environment)
{
    return environment.value(QStringLiteral("VEILOMETER_LOUPE_CAPTURE"))
               .compare(QLatin1StringView("portal"), Qt::CaseInsensitive)
           == 0;
}

QList<CaptureEntry> captureTable(const SessionEnvironment &environment, bool portalForced)
{
    const bool wayland = mayBeWayland(environment);
    const bool direct = wayland && !portalForced;
    return {
        {CaptureKind::X11, !wayland, CompositorNeed::Any},
        // Asking for it is what tells whether the compositor answers at all.
        {CaptureKind::WlrScreencopy, direct, CompositorNeed::Any},
        // A WAYLAND_DISPLAY left behind in an X session names no compositor: the X server is
        // real. In a session that calls itself Wayland, the X display can only be XWayland.
        {CaptureKind::X11, direct && !waylandSessionType(environment), CompositorNeed::Silent},
        {CaptureKind::KWinScreenShot, direct && mayOfferKWinScreenShot(environment), CompositorNeed::Answered},
        {CaptureKind::MutterScreenCast, direct && mayOfferMutterScreenCast(environment), CompositorNeed::Answered},
        // Last: it may ask the user, and its pixels come through a sandbox's extra hops. Nested in
        // an X session, the bus's portal is the outer desktop's.
        {CaptureKind::PortalScreenCast, wayland && (portalForced || waylandSessionType(environment)),
         portalForced ? CompositorNeed::Any : CompositorNeed::Answered},
    };
}

CaptureCascade::CaptureCascade(QList<CaptureEntry> table) : m_table(std::move(table)) { skipRuledOut(); }

CaptureKind CaptureCascade::current() const
{
    return m_at < m_table.size() ? m_table.at(m_at).kind : CaptureKind::None;
}

void CaptureCascade::ready() { m_decided = true; }

void CaptureCascade::failed()
{
    if (m_decided)
        return;
    ++m_at;
    skipRuledOut();
}

void CaptureCascade::skipRuledOut()
{
    const auto possible = [this](const CaptureEntry &entry) {
        switch (entry.need) {
        case CompositorNeed::Any:
            return entry.offered;
        case CompositorNeed::Answered:
            return entry.offered && m_answered;
        case CompositorNeed::Silent:
            return entry.offered && !m_answered;
        }
        return false;
    };
    while (m_at < m_table.size() && !possible(m_table.at(m_at)))
        ++m_at;
    m_decided = m_at >= m_table.size();
}

} // namespace loupe
