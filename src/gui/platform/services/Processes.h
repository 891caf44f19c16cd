// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/ProcessControl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The regular executable file the system runs for program: a path, or a bare name looked up in
// PATH; symbolic links followed. Any arguments.
ProgramFile executableFile(const QString &program);

// Live processes of the current user (real user id) on this session's display (DISPLAY or
// WAYLAND_DISPLAY in their environment) whose /proc/PID/exe is one of files (device and inode),
// given that file's arguments unless it takes any. This process and zombies are left out; so
// is a process whose environment cannot be read.
QList<qint64> findProcesses(const QList<ProgramFile> &files);
inline QList<qint64> findProcesses(const ProgramFile &file) { return findProcesses(QList<ProgramFile>{file}); }

// The programs this process launched, each the leader of a session and process group of its
// own, and the processes of the user that run a program's file. The leader is this process's
// child and is not reaped while its launch is followed: until then no other process can be
// given its number, so the group's number names the launch and nothing else.
class LaunchedProcesses {
public:
    LaunchedProcesses() = default;
    ~LaunchedProcesses();
    LaunchedProcesses(const LaunchedProcesses &) = delete;
    LaunchedProcesses &operator=(const LaunchedProcesses &) = delete;

    // Starts program without a shell in a new session; 0 when it could not be started (not
    // found, not executable, exec refused), else a number that stands for its process group.
    quint64 launch(const QString &program, const QStringList &arguments);
    // A process of the launched group still runs, or else findProcesses(files) finds one.
    bool runs(quint64 launched, const QList<ProgramFile> &files);
    // What the launched group's processes at the end of its tree run; see ProcessControl.
    ProgramFile launchedFile(quint64 launched);
    // The launched group's live processes; none once it has ended.
    QList<qint64> members(quint64 launched) const;
    // SIGTERM to the launched group while a process of it runs, and to every process
    // findProcesses(files) finds outside it, each checked again right before the signal; never
    // this process.
    void terminate(quint64 launched, const QList<ProgramFile> &files);
    // The launch is no longer followed; its leader is reaped once it has ended.
    void forget(quint64 launched);
    // The leader's process number, which is the group's; 0 when none is known.
    qint64 pidOf(quint64 launched) const;

private:
    struct Launched {
        qint64 pid = 0;
        int pidfd = -1;
    };
    bool groupRuns(const Launched &process) const;
    // The launched group's live processes, each with its parent's number.
    QHash<qint64, qint64> liveMembers(quint64 launched) const;
    void reapEnded();

    QHash<quint64, Launched> m_launched;
    QList<qint64> m_toReap; // forgotten leaders that had not ended yet
    quint64 m_next = 1;
};

// For tests: act as on a kernel without pidfd_open (ENOSYS).
void simulateNoPidfd(bool on);

} // namespace platform
