// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/Processes.h"

#include "core/util/ProgramLookup.h"
#include "gui/platform/services/ProcFs.h"
#include "gui/platform/services/ProcessMatch.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// stat() follows links, so a link to a regular file counts; access() checks execute permission for
// the real user.
bool isExecutableFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(name.constData(), X_OK) == 0;
}

} // namespace

ProgramFile executableFile(const QString &program)
{
    // As execvp() does when PATH is not set.
    const QString searchPath =
        qEnvironmentVariableIsSet("PATH") ? qEnvironmentVariable("PATH") : QStringLiteral("/bin:/usr/bin");
    // The lookup tests candidates with isExecutableFile; the file found is then checked and
    // stat'ed again for its device and inode.
    const QString path = ProgramLookup::inSearchPath(program, searchPath, isExecutableFile);
    struct stat info {};
    if (path.isEmpty() || !isExecutableFile(path) || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    ProgramFile file;
    file.path = path;
    file.device = quint64(info.st_dev);
    file.inode = quint64(info.st_ino);
    return file;
}

QList<qint64> findProcesses(const QList<ProgramFile> &files)
{
    QList<qint64> found;
    // When none of files was found no process can match, so /proc is not walked at all.
    const bool any = std::any_of(files.cbegin(), files.cend(), [](const ProgramFile &f) { return f.found(); });
    if (!any)
        return found;
    // The display is read once for the whole walk, and each process is compared with it inside
    // matches().
    const SessionDisplay ours = procfs::ourDisplay();
    procfs::forEachProcess([&](qint64 pid) {
        if (procfs::matches(pid, files, ours))
            found.append(pid);
    });
    return found;
}

} // namespace platform
