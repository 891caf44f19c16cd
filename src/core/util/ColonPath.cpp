// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/ColonPath.h"

namespace ColonPath {

QString escapeName(const QString &posixName)
{
    // A POSIX name cannot hold "/", so swapping ":" for "/" here and back in unescapeName restores
    // every name exactly.
    QString name = posixName;
    return name.replace(QLatin1Char(':'), QLatin1Char('/'));
}

QString unescapeName(const QString &colonName)
{
    QString name = colonName;
    return name.replace(QLatin1Char('/'), QLatin1Char(':'));
}

bool isBelow(const QString &posixPath, const QString &mountPoint)
{
    // An empty mount point never matches.
    if (mountPoint.isEmpty() || !posixPath.startsWith(mountPoint))
        return false;
    // When the mount point does not end with "/", the next character must be "/", so "/mnt/a"
    // holds "/mnt/a/b" but not "/mnt/ab".
    if (posixPath.size() == mountPoint.size() || mountPoint.endsWith(QLatin1Char('/')))
        return true;
    return posixPath.at(mountPoint.size()) == QLatin1Char('/');
}

QString fromPosix(const QString &posixPath, const QString &mountPoint, const QString &volumeName, bool isFolder)
{
    if (!isBelow(posixPath, mountPoint))
        return {};
    QString result = escapeName(volumeName);
    // Skipping empty parts means doubled or trailing slashes add no names. Under "/mnt/a" with
    // volume "Disk", the file "/mnt/a/x/y" gives "Disk:x:y", the same path as a folder gives
    // "Disk:x:y:", and the mount point itself gives "Disk:".
    const QStringList below = posixPath.mid(mountPoint.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : below)
        result += QLatin1Char(':') + escapeName(name);
    if (below.isEmpty() || isFolder)
        result += QLatin1Char(':');
    return result;
}

std::optional<Parts> split(const QString &colonPath)
{
    QStringList parts = colonPath.split(QLatin1Char(':'));
    // "Disk" has a single part and ":x" has an empty first part, so neither can be split.
    if (parts.size() < 2 || parts.first().isEmpty())
        return std::nullopt;
    // Only one trailing empty part goes: "Disk:x::" keeps the names "x" and "".
    if (parts.last().isEmpty())
        parts.removeLast();
    Parts result;
    result.volume = parts.takeFirst() + QLatin1Char(':');
    for (const QString &part : std::as_const(parts))
        result.names.append(unescapeName(part));
    return result;
}

} // namespace ColonPath
