// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/ProcessControl.h"
#include "gui/platform/services/Processes.h"

namespace platform {

// Other programs, started in process groups of their own and followed through pidfds and /proc.
class LinuxProcessControl : public ProcessControl {
public:
    quint64 launchProgram(const QString &program, const QStringList &arguments) override;
    ProgramFile programFile(const QString &program) override;
    bool programRuns(quint64 launched, const QList<ProgramFile> &files) override;
    ProgramFile launchedFile(quint64 launched) override;
    QList<qint64> launchedProcesses(quint64 launched) override;
    void terminateProgram(quint64 launched, const QList<ProgramFile> &files) override;
    void forgetLaunch(quint64 launched) override;

private:
    LaunchedProcesses m_processes;
};

} // namespace platform
