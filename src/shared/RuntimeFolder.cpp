// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shared {

namespace {

// Empty when path is a real folder of this user that nobody else may enter; else what is wrong.
// lstat: a link could point anywhere, also into a folder that another user controls.
QString whyNotPrivate(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("not a folder");
    if (info.st_uid != ::getuid())
        return QStringLiteral("owned by user %1").arg(info.st_uid);
    if (info.st_mode & 077)
        return QStringLiteral("mode %1, not 0700").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

} // namespace

RuntimeFolder privateRuntimeFolder(const QString &xdgRuntimeDir, const QString &tempFolder)
{
    if (!xdgRuntimeDir.isEmpty() && QDir::isAbsolutePath(xdgRuntimeDir)
        && whyNotPrivate(QFile::encodeName(xdgRuntimeDir)).isEmpty())
        return {QDir::cleanPath(xdgRuntimeDir), {}};

    const QString path = QDir(tempFolder).filePath(QStringLiteral("veilometer-%1").arg(::getuid()));
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return {{}, path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
    // A folder of ours left with a wider mode (by an older umask or by hand) is narrowed first,
    // through a descriptor that cannot be a link.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 077))
            ::fchmod(fd, 0700);
        ::close(fd);
    }
    const QString problem = whyNotPrivate(name);
    if (!problem.isEmpty())
        return {{}, path + QStringLiteral(": ") + problem};
    return {path, {}};
}

RuntimeFolder privateRuntimeFolder()
{
    return privateRuntimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

} // namespace shared
