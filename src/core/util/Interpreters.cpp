// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/Interpreters.h"

namespace Interpreters {

namespace {

// Exact names: shells, privilege and session wrappers, runtimes, openers and terminals. A
// terminal runs whatever it was given; quitting every one of the user's would be a disaster.
const char *const Exact[] = {
    "sh", "dash", "bash", "rbash", "zsh", "fish", "ksh", "mksh", "csh", "tcsh", "busybox",
    "env", "sudo", "pkexec", "doas", "su", "runuser", "setsid", "nohup", "nice", "ionice",
    "taskset", "chrt", "timeout", "stdbuf", "systemd-run", "dbus-launch", "dbus-run-session",
    "firejail", "bwrap", "flatpak", "snap", "gio", "xdg-open", "gtk-launch", "kde-open",
    "kde-open5", "exo-open", "node", "nodejs", "java", "mono", "dotnet", "xterm", "uxterm",
    "x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "lxterminal",
    "mate-terminal", "terminator", "tilix", "alacritty", "kitty", "urxvt", "rxvt", "tmux",
    "screen",
};

// Families whose members carry a version or variant after the name: python3.11, wine64,
// tclsh8.6.
const char *const Prefixes[] = {
    "python", "perl", "ruby", "wine", "lua", "php", "tclsh", "wish",
};

} // namespace

QStringList shellNames(const QString &etcShells)
{
    QStringList names;
    for (const QString &raw : etcShells.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString name = line.mid(line.lastIndexOf(QLatin1Char('/')) + 1);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

bool isInterpreterName(const QString &baseName, const QStringList &shells)
{
    if (baseName.isEmpty())
        return false;
    if (shells.contains(baseName))
        return true;
    for (const char *name : Exact)
        if (baseName == QLatin1String(name))
            return true;
    for (const char *prefix : Prefixes)
        if (baseName.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

bool isScript(QByteArrayView head)
{
    return head.startsWith("#!");
}

} // namespace Interpreters
