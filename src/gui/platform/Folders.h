// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace platform {

struct Volume {
    QString mountPoint; // absolute POSIX path, no trailing '/' except for "/"
    QString name;       // label, else last component of the mount point, "Root" for an unlabelled "/"
    qint16 refNum = 0;  // identifies the mount; unique per mount point
};

// Where things are on this system: the user's folders, the program's own, the mounted volumes.
// A folder is empty when there is none.
class Folders {
public:
    virtual ~Folders() = default;

    virtual QString preferencesFolder() = 0; // the user's configuration folder, made when missing
    // With its parents; a folder made now is private (0700), one already there keeps its mode.
    // False on failure.
    virtual bool makeFolder(const QString &path) = 0;
    virtual QString picturesFolder() = 0;
    virtual QString documentsFolder() = 0;
    virtual QString applicationsFolder() = 0;
    virtual QString applicationDirPath() = 0;
    virtual QString executablePath() = 0;

    // In the mount table's order
    virtual QList<Volume> mountedVolumes() = 0;
};

// The implementation in use (PlatformLoader.cpp).
Folders &folders();

} // namespace platform
