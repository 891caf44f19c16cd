// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/LinuxProcessControl.h"

namespace platform {

// Each call goes to the one LaunchedProcesses member, so launch numbers and their pidfds live as
// long as this object.
quint64 LinuxProcessControl::launchProgram(const QString &program, const QStringList &arguments)
{
    return m_processes.launch(program, arguments);
}

bool LinuxProcessControl::programRuns(quint64 launched, const QString &program)
{
    return m_processes.runs(launched, program);
}

void LinuxProcessControl::terminateProgram(quint64 launched, const QString &program)
{
    m_processes.terminate(launched, program);
}

// Afterwards, queries for this number only search /proc for program's file.
void LinuxProcessControl::forgetLaunch(quint64 launched)
{
    m_processes.forget(launched);
}

} // namespace platform
