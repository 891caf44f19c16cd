// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/SessionDisplay.h"

#include <QDir>

#include <optional>

namespace {

// The socket path WAYLAND_DISPLAY names, or empty when it cannot be placed; cleanPath lets
// "/run/user/1000/" with "wayland-0" equal "/run/user/1000" with "wayland-0".
QString waylandSocket(const SessionDisplay &session)
{
    if (session.waylandDisplay.isEmpty())
        return {};
    if (QDir::isAbsolutePath(session.waylandDisplay))
        return QDir::cleanPath(session.waylandDisplay);
    // A relative name without the folder it is relative to names no socket.
    if (session.runtimeDir.isEmpty() || !QDir::isAbsolutePath(session.runtimeDir))
        return {};
    return QDir::cleanPath(session.runtimeDir + QLatin1Char('/') + session.waylandDisplay);
}

} // namespace

QString xDisplayOf(const QString &name)
{
    // The last colon, so a host part that itself holds colons stays in host.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    QString host = name.left(colon);
    if (host == QLatin1String("unix"))
        host.clear();
    const QString rest = name.mid(colon + 1);
    // With no dot, dot is -1 and left(-1) keeps the whole rest: "unix:1" gives host "", display 1,
    // result ":1"; ":1.0" gives ":1" too.
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    bool ok = false;
    const uint display = rest.left(dot).toUInt(&ok);
    if (!ok)
        return {};
    if (dot >= 0) {
        // The screen number is only checked, never kept: ":1.x" is no display name and gives
        // empty.
        rest.mid(dot + 1).toUInt(&ok);
        if (!ok)
            return {};
    }
    return host + QLatin1Char(':') + QString::number(display);
}

SessionDisplay SessionDisplay::fromEnviron(QByteArrayView environment)
{
    SessionDisplay session;
    qsizetype start = 0;
    while (start < environment.size()) {
        // The last entry may end at the end of the bytes instead of a NUL.
        qsizetype end = start;
        while (end < environment.size() && environment.at(end) != '\0')
            ++end;
        const QByteArrayView entry = environment.sliced(start, end - start);
        // The "=" must follow the name directly, so "DISPLAYX=..." is not DISPLAY; the size check
        // keeps at(name.size()) inside the entry, and "DISPLAY=" gives an empty value.
        const auto valueOf = [entry](QByteArrayView name) -> std::optional<QString> {
            if (entry.size() > name.size() && entry.startsWith(name) && entry.at(name.size()) == '=')
                return QString::fromLocal8Bit(entry.sliced(name.size() + 1));
            return std::nullopt;
        };
        // An entry matches at most one name; a later entry of the same name overwrites an earlier
        // one.
        if (const auto value = valueOf("DISPLAY"))
            session.display = *value;
        else if (const auto wayland = valueOf("WAYLAND_DISPLAY"))
            session.waylandDisplay = *wayland;
        else if (const auto runtime = valueOf("XDG_RUNTIME_DIR"))
            session.runtimeDir = *runtime;
        // Steps over the NUL; past the last entry start exceeds the size and the loop ends.
        start = end + 1;
    }
    return session;
}

bool SessionDisplay::sameDesktop(const SessionDisplay &other) const
{
    const QString x = xDisplayOf(display);
    // An empty x means no display name here, which never counts as a match even when the other
    // side is empty too.
    if (!x.isEmpty() && x == xDisplayOf(other.display))
        return true;
    const QString socket = waylandSocket(*this);
    return !socket.isEmpty() && socket == waylandSocket(other);
}
