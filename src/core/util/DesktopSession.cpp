// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/DesktopSession.h"

#include <QStringList>

namespace DesktopSession {

Kind detect(bool xwayland, const QString &currentDesktop, bool swaySocket)
{
    // Without XWayland the session is taken as X11, whatever the desktop variable says.
    if (!xwayland)
        return Kind::X11;
    const QStringList names = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Each entry of the list is compared with every candidate, ignoring letter case, so
    // "ubuntu:GNOME" matches on its first entry.
    const auto named = [&names](std::initializer_list<const char *> candidates) {
        for (const QString &name : names)
            for (const char *candidate : candidates)
                if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    };
    // The order of the tests decides mixed lists: a list naming both KDE and GNOME gives KWin, and
    // the sway socket is consulted only after the KDE and GNOME names.
    if (named({"KDE"}))
        return Kind::KWin;
    if (named({"GNOME", "GNOME-Classic", "ubuntu", "Unity", "Pantheon", "Budgie"}))
        return Kind::Mutter;
    if (swaySocket || named({"sway", "wlroots", "Hyprland", "river", "labwc", "wayfire", "Sway"}))
        return Kind::Wlroots;
    return Kind::OtherWayland;
}

Rules rules(Kind kind)
{
    Rules r;
    // Only X11 is not composited. Wlroots gets both the utility veil and the covering window, KWin
    // only the normal panel, and Mutter and OtherWayland only compositing.
    r.alwaysComposited = kind != Kind::X11;
    r.veilAsUtility = kind == Kind::Wlroots;
    r.coverInsteadOfFullScreen = kind == Kind::Wlroots;
    r.panelAsNormal = kind == Kind::KWin;
    return r;
}

} // namespace DesktopSession
