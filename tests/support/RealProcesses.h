// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Real processes as the tests see them through /proc: started without a shell, waited for, found
// by the file they run or the group they are in.
namespace veiltest::proc {

QString procText(qint64 pid, const char *file);
// The state letter of /proc/PID/status; '?' when gone.
char stateOf(qint64 pid);
// Gone, or a zombie that nobody reaps: a launched process is not the test's child.
bool ended(qint64 pid);
bool endsWithin(qint64 pid, int ms);
// display: the child's DISPLAY instead of the test's; "-" for none.
pid_t spawn(const QStringList &command, const QString &display = {});
// Field 5 of /proc/PID/stat; 0 when it cannot be read.
qint64 groupOf(qint64 pid);
QList<qint64> allProcesses();
// The live processes of a group.
QList<qint64> groupMembers(qint64 group);
QString exeOf(qint64 pid);
// The live processes that run file, links followed.
QList<qint64> running(const QString &file);
// The process runs file with its environment in place: the kernel shows the new file a moment
// before the exec's arguments and environment.
bool waitForExe(qint64 pid, const QString &file);
// How a child ended: the signal that ended it, 0 for a normal exit, -1 while it runs, -2 when it
// was waited for already.
int endingSignal(pid_t pid, int waitMs, int *exitCode = nullptr);
// A python3 that is the interpreter itself, not a script standing in for it (a version
// manager's shim); empty when there is none.
QString realPython();

} // namespace veiltest::proc
