// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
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

// For tests: VEILOMETER_LOUPE_CAPTURE=portal takes the desktop portal's screen cast even where the
// compositor offers a more direct way, so that the portal can be checked on sway.
bool portalForced(const QProcessEnvironment &environment);

// When an entry may be tried, from what the compositor said when the loupe connected to it.
enum class CompositorNeed {
    Any,      // whatever it said, or before it was asked
    Answered, // a Wayland compositor answered
    Silent,   // the compositor named did not answer
};

struct CaptureEntry {
    CaptureKind kind;
    bool offered; // the session's environment says it may be there
    CompositorNeed need;
};

// Every way of reading the screen, in the order they are tried: the first that gives pixels wins.
// None is not in it: it is what is left when every entry failed.
QList<CaptureEntry> captureTable(const SessionEnvironment &environment, bool portalForced = false);

// Walks the table: skips what the session does not offer or the compositor rules out, and moves on
// when the entry tried fails.
class CaptureCascade {
public:
    explicit CaptureCascade(QList<CaptureEntry> table);
    // The entry tried now, or the one that won (None when all failed).
    CaptureKind current() const;
    bool decided() const { return m_decided; }
    // Learnt while trying an entry, before its own answer.
    void compositorAnswered() { m_answered = true; }
    void ready();
    void failed();

private:
    void skipRuledOut();

    QList<CaptureEntry> m_table;
    qsizetype m_at = 0;
    bool m_answered = false;
    bool m_decided = false;
};

} // namespace loupe
