// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/LinuxProcessControl.h"

namespace platform {

// The launch number LaunchedProcesses gives, 0 when the program could not be started; the other
// methods take that number.
quint64 LinuxProcessControl::launchProgram(const QString &program, const QStringList &arguments)
{
    return m_processes.launch(program, arguments);
}

// Resolves program without starting it; the result can go in files to programRuns() or
// terminateProgram().
ProgramFile LinuxProcessControl::programFile(const QString &program) { return executableFile(program); }

bool LinuxProcessControl::programRuns(quint64 launched, const QList<ProgramFile> &files)
{
    return m_processes.runs(launched, files);
}

ProgramFile LinuxProcessControl::launchedFile(quint64 launched) { return m_processes.launchedFile(launched); }

QList<qint64> LinuxProcessControl::launchedProcesses(quint64 launched) { return m_processes.members(launched); }

void LinuxProcessControl::terminateProgram(quint64 launched, const QList<ProgramFile> &files)
{
    m_processes.terminate(launched, files);
}

// After this, calls with launched find nothing, and the leader is reaped once it has ended.
void LinuxProcessControl::forgetLaunch(quint64 launched) { m_processes.forget(launched); }

} // namespace platform
