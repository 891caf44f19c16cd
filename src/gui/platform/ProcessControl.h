// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Other programs, started without a shell and named as a command names them: a path, or a bare
// name found through PATH. A launch gives a number that stands for the process it started, 0
// when nothing could be started.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    virtual quint64 launchProgram(const QString &program, const QStringList &arguments) = 0;
    // The launched process still runs, or else a process of this user runs program's very file
    // (never matched for a shell, an interpreter or a launcher); never this program.
    virtual bool programRuns(quint64 launched, const QString &program) = 0;
    // SIGTERM to exactly those processes.
    virtual void terminateProgram(quint64 launched, const QString &program) = 0;
    // The launched process is no longer followed.
    virtual void forgetLaunch(quint64 launched) = 0;
};

// The implementation in use (PlatformLoader.cpp).
ProcessControl &processes();

} // namespace platform
