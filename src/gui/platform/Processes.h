// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// An executable file as the system knows it, whatever path or link leads to it.
struct ExecutableFile {
    QString path;          // where the program was found; empty when it was not
    quint64 device = 0;
    quint64 inode = 0;
    // A shell, interpreter or launcher, or a script that one runs: its processes run other
    // code, so no process is ever taken for this program by its file.
    bool interpreted = false;
    bool found() const { return !path.isEmpty(); }
};

// The regular executable file the system runs for program: a path, or a bare name looked up in
// PATH; symbolic links followed.
ExecutableFile executableFile(const QString &program);

// Live processes of the current user (real user id) whose /proc/PID/exe is that very file
// (device and inode); none for an interpreted file. This process and zombies are left out.
QList<qint64> findProcesses(const ExecutableFile &file);

// The programs this process launched, each followed through a pidfd taken at once, and the
// processes of the user that run the same file as a program.
class LaunchedProcesses {
public:
    LaunchedProcesses() = default;
    ~LaunchedProcesses();
    LaunchedProcesses(const LaunchedProcesses &) = delete;
    LaunchedProcesses &operator=(const LaunchedProcesses &) = delete;

    // Starts program without a shell; 0 when it could not be started (not found, not
    // executable, exec refused), else a number that stands for the process started.
    quint64 launch(const QString &program, const QStringList &arguments);
    // The launched process still runs, or else a process is found running program's file.
    bool runs(quint64 launched, const QString &program);
    // SIGTERM to the launched process while it runs and to every process found running
    // program's file, each checked again right before the signal; never this process.
    void terminate(quint64 launched, const QString &program);
    // The launched process is no longer followed.
    void forget(quint64 launched);
    // Its process number; 0 when none is known.
    qint64 pidOf(quint64 launched) const;

private:
    struct Launched {
        qint64 pid = 0;
        int pidfd = -1;
        quint64 startTime = 0;  // from /proc/PID/stat, to know the number was not reused
    };
    bool alive(const Launched &process) const;

    QHash<quint64, Launched> m_launched;
    quint64 m_next = 1;
};

// For tests: act as on a kernel without pidfd_open (ENOSYS).
void simulateNoPidfd(bool on);

} // namespace platform
