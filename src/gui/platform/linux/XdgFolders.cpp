// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/linux/XdgFolders.h"

#include "shared/AtomicWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace platform {

namespace {
QString existingFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QString volumeName(const QStorageInfo &storage)
{
    const QString label = storage.name();
    if (!label.isEmpty())
        return label;
    const QString root = storage.rootPath();
    if (root == QLatin1String("/"))
        return QStringLiteral("Root");
    return QFileInfo(root).fileName();
}
} // namespace

QString XdgFolders::preferencesFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isDir() && !makeFolder(path))
        return {};
    return path;
}

bool XdgFolders::makeFolder(const QString &path)
{
    // Never a chmod afterwards: it would undo the mode a user gave a folder already there.
    return shared::makePrivateFolder(path);
}

QString XdgFolders::picturesFolder() { return existingFolder(QStandardPaths::PicturesLocation); }

QString XdgFolders::documentsFolder() { return existingFolder(QStandardPaths::DocumentsLocation); }

QString XdgFolders::applicationsFolder() { return QStringLiteral("/usr/share/applications"); }

QString XdgFolders::applicationDirPath() { return QCoreApplication::applicationDirPath(); }

QString XdgFolders::executablePath() { return QCoreApplication::applicationFilePath(); }

QList<Volume> XdgFolders::mountedVolumes()
{
    // Read again only when the kernel says the table changed: a start asks for it several times,
    // and each reading asks the size of every mount.
    if (!m_mounts.changed())
        return m_volumes;
    QList<Volume> volumes;
    const QList<QStorageInfo> mounts = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &storage : mounts) {
        if (!storage.isValid())
            continue;
        Volume v;
        v.mountPoint = storage.rootPath();
        v.name = volumeName(storage);
        // One number per mount point: a bind mount of the same device is its own volume.
        v.refNum = qint16(-1 - volumes.size());
        volumes.append(v);
    }
    m_volumes = volumes;
    return volumes;
}

} // namespace platform
