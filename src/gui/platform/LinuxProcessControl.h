// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/ProcessControl.h"
#include "gui/platform/Processes.h"

namespace platform {

// Other programs, started detached and followed through pidfds and /proc.
class LinuxProcessControl : public ProcessControl {
public:
    quint64 launchProgram(const QString &program, const QStringList &arguments) override;
    bool programRuns(quint64 launched, const QString &program) override;
    void terminateProgram(quint64 launched, const QString &program) override;
    void forgetLaunch(quint64 launched) override;

private:
    LaunchedProcesses m_processes;
};

} // namespace platform
