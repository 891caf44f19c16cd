// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/ProcessMatch.h"

#include "gui/platform/services/ProcFs.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform::procfs {

namespace {

// The process draws on this session's desktop; one whose environment cannot be read does not.
bool onDisplay(const ProcDir &dir, const SessionDisplay &ours)
{
    QByteArray environment;
    return readProcFile(dir, "environ", environment) && ours.sameDesktop(SessionDisplay::fromEnviron(environment));
}

} // namespace

SessionDisplay ourDisplay()
{
    return {qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

bool matches(qint64 pid, const QList<ProgramFile> &files, const SessionDisplay &ours)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    const ProcDir dir(pid);
    char link[64];
    std::snprintf(link, sizeof link, "%s/exe", dir.path);
    // stat() follows the link to the file the process runs, also when that file was replaced.
    // The file first: it differs for almost every process, and that costs one call.
    struct stat info {};
    if (::stat(link, &info) != 0)
        return false;
    QList<const ProgramFile *> candidates;
    for (const ProgramFile &file : files)
        if (file.found() && quint64(info.st_dev) == file.device && quint64(info.st_ino) == file.inode)
            candidates.append(&file);
    if (candidates.isEmpty() || !ownAndLive(dir) || !onDisplay(dir, ours))
        return false;
    QStringList arguments;
    bool argumentsRead = false;
    for (const ProgramFile *file : std::as_const(candidates)) {
        if (file->anyArguments)
            return true;
        if (!argumentsRead && !argumentsOf(dir, arguments))
            return false;
        argumentsRead = true;
        if (arguments == file->arguments)
            return true;
    }
    return false;
}

} // namespace platform::procfs
