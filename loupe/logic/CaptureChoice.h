// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which way the loupe reads the screen, from the session's environment and what its compositor
// offers. On a real X server the root window has every pixel; in a Wayland session XWayland's
// root is black, so the pixels must come from the compositor itself.
namespace loupe {

enum class CaptureKind {
    X11,              // the root window of the X server
    WlrScreencopy,    // wlroots compositors (sway and relatives)
    KWinScreenShot,   // KWin's screenshot service on the session bus
    MutterScreenCast, // GNOME's screen cast on the session bus, the pixels through PipeWire
    PortalScreenCast, // the desktop portal's screen cast, for the other Wayland compositors
    None,             // nothing in this session can read the screen
};

struct SessionEnvironment {
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString sessionType;    // XDG_SESSION_TYPE
    QString currentDesktop; // XDG_CURRENT_DESKTOP, a ':'-separated list

    static SessionEnvironment from(const QProcessEnvironment &environment);
};

struct CompositorOffers {
    bool reachable = false;        // a Wayland compositor answered
    bool wlrScreencopy = false;    // it announced zwlr_screencopy_manager_v1
    bool kwinScreenShot = false;   // KWin's screenshot service answered
    bool mutterScreenCast = false; // GNOME's screen cast gave a stream with a first frame
    // The desktop portal is on the session bus. Its stream comes later, once the user agreed
    // (once: the consent is kept), so its presence is all there is to know beforehand.
    bool portalScreenCast = false;
};

// Worth asking a Wayland compositor at all: either variable says so. libwayland falls back to
// "wayland-0" when WAYLAND_DISPLAY is unset, which a Wayland session may rely on.
bool mayBeWayland(const SessionEnvironment &environment);
// Worth a call on the session bus: only KDE sessions have KWin's service, and asking elsewhere
// may wait for a bus activation that never comes.
bool mayOfferKWinScreenShot(const SessionEnvironment &environment);
// The same for GNOME's screen cast. Other desktops may offer the desktop portal's screen cast
// instead, which asks the user once and then (persist_mode 2) remembers.
bool mayOfferMutterScreenCast(const SessionEnvironment &environment);

// Whether a screen cast may carry the pointer beside its frames. Mutter 43 aborts (taking the
// whole session with it) when it draws the pointer's picture for such a cast, so never on GNOME.
bool mayAskForCursorData(const SessionEnvironment &environment);

CaptureKind chooseCapture(const SessionEnvironment &environment, const CompositorOffers &offers);

} // namespace loupe
