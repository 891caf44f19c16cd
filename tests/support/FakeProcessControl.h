// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeRecord.h"
#include "gui/platform/ProcessControl.h"

namespace platform {

// Programs that run as the script says, or real processes when the script asks for them. A
// file is its path here; a launch runs the program it names, with its arguments.
class FakeProcessControl : public ProcessControl {
public:
    explicit FakeProcessControl(FakeRecord &record) : r(record) {}

    quint64 launchProgram(const QString &program, const QStringList &arguments) override;
    ProgramFile programFile(const QString &program) override;
    bool programRuns(quint64 launched, const QList<ProgramFile> &files) override;
    ProgramFile launchedFile(quint64 launched) override;
    QList<qint64> launchedProcesses(quint64 launched) override;
    void terminateProgram(quint64 launched, const QList<ProgramFile> &files) override;
    void forgetLaunch(quint64 launched) override;

private:
    FakeRecord &r;
};

} // namespace platform
