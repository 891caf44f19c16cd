// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

// Which desktop a process draws on, as its environment names it: another X display or another
// Wayland session is another desktop, even for a process of the same user.
struct SessionDisplay {
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString runtimeDir;     // XDG_RUNTIME_DIR, where a relative WAYLAND_DISPLAY lies

    // From the bytes of /proc/PID/environ: NUL-separated NAME=value entries.
    static SessionDisplay fromEnviron(QByteArrayView environment);

    // Both name the same X display (":1" is ":1.0" and "unix:1") or the same Wayland socket.
    // Nothing named on either side is no evidence: not the same.
    bool sameDesktop(const SessionDisplay &other) const;
};

// The X display an X display name names, without its screen: "host:number", where the local
// forms ("", "unix") are ""; empty when the name is no display name.
QString xDisplayOf(const QString &name);
