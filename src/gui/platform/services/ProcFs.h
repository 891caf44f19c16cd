// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/ProcessControl.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>

// What /proc says about the processes, read with plain system calls: a start looks through every
// process once, and each one read through QFile cost more than the rest of the panel's opening.
namespace platform::procfs {

struct ProcDir {
    explicit ProcDir(qint64 pid) { std::snprintf(path, sizeof path, "/proc/%lld", static_cast<long long>(pid)); }
    char path[32];
};

// A /proc file of any length (environ, cmdline), up to 1 MiB; false when it cannot be read.
bool readProcFile(const ProcDir &dir, const char *name, QByteArray &bytes);

// A zombie (Z) or a dying process (X) no longer runs.
inline bool liveState(char state) { return state != '?' && state != 'Z' && state != 'X'; }

// A process of the current user (real user id) that has not ended.
bool ownAndLive(const ProcDir &dir);

// Fields 3 to 6 of /proc/PID/stat.
struct StatFields {
    char state = '?';
    long long parent = 0, group = 0, session = 0;
};
StatFields statOf(qint64 pid);

// Calls found(pid) for each process number in /proc.
template<typename Found> void forEachProcess(Found found)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return;
    while (const dirent *entry = ::readdir(proc.get())) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0)
            found(qint64(pid));
    }
}

// The arguments after the program's name; false when they cannot be read.
bool argumentsOf(const ProcDir &dir, QStringList &arguments);

// The file a process runs, with its arguments; not found when either cannot be read.
ProgramFile runningFile(qint64 pid);

} // namespace platform::procfs
