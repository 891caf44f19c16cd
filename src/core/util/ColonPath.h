// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The ":"-separated absolute path (volume name, then every name down to the item) and its
// mapping onto POSIX paths. A ":" inside a POSIX name is written "/" and read back as ":", so
// every name survives the round trip.
namespace ColonPath {

QString escapeName(const QString &posixName);
QString unescapeName(const QString &colonName);

// The ":"-path of posixPath, which lies at or below mountPoint; folders and the volume itself
// end with ":". Empty when posixPath is not below mountPoint.
QString fromPosix(const QString &posixPath, const QString &mountPoint, const QString &volumeName, bool isFolder);

// True when posixPath is mountPoint or lies below it ("/mnt/a" does not hold "/mnt/ab").
bool isBelow(const QString &posixPath, const QString &mountPoint);

// A stored path taken apart: the volume's ":"-path ("name:") and the names below it, read back
// into POSIX names. An empty name stays empty: it leads nowhere.
struct Parts {
    QString volume;
    QStringList names;
};

// None when the path has no ":" or begins with one. A single trailing ":" is dropped.
std::optional<Parts> split(const QString &colonPath);

} // namespace ColonPath
