// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A program as its processes show it: the file they run, whatever path or link leads to it,
// and, unless anyArguments, the arguments after the program's name they were given.
struct ProgramFile {
    QString path; // where it was found; empty when it was not
    quint64 device = 0;
    quint64 inode = 0;
    bool anyArguments = true;
    QStringList arguments;
    bool found() const { return !path.isEmpty(); }
    friend bool operator==(const ProgramFile &, const ProgramFile &) = default;
};

// Other programs, started without a shell and named as a command names them: a path, or a bare
// name found through PATH. A launch starts a process group of its own and gives a number that
// stands for it, 0 when nothing could be started: every process of that group is the launch.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    virtual quint64 launchProgram(const QString &program, const QStringList &arguments) = 0;
    // The regular executable file the system runs for program, any arguments.
    virtual ProgramFile programFile(const QString &program) = 0;
    // A process of the launch still runs, or else a process of this user, on this session's
    // display, runs one of files (with its arguments); never this program.
    virtual bool programRuns(quint64 launched, const QList<ProgramFile> &files) = 0;
    // What the launch's processes run now that it has settled: the file, and the arguments, of
    // the process at the end of its tree (a wrapper's child, the program a script started); not
    // found when the launch has ended or its tree ends in different programs.
    virtual ProgramFile launchedFile(quint64 launched) = 0;
    // The numbers of the launch's live processes; none once it has ended.
    virtual QList<qint64> launchedProcesses(quint64 launched) = 0;
    // SIGTERM to the launch's process group, and to exactly the processes programRuns() finds.
    virtual void terminateProgram(quint64 launched, const QList<ProgramFile> &files) = 0;
    // The launch is no longer followed.
    virtual void forgetLaunch(quint64 launched) = 0;
};

// The implementation in use (PlatformLoader.cpp).
ProcessControl &processes();

} // namespace platform
