// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeProcessControl.h"

#include "gui/platform/Processes.h"

namespace platform {

quint64 FakeProcessControl::launchProgram(const QString &program, const QStringList &arguments)
{
    r.launches.append(QStringList{program} + arguments);
    if (r.onLaunch)
        r.onLaunch(r.launches.last());
    if (r.realProcesses) {
        if (!r.realTable)
            r.realTable = std::make_shared<LaunchedProcesses>();
        const quint64 id = r.realTable->launch(program, arguments);
        if (id != 0)
            r.launchedPids.append(r.realTable->pidOf(id));
        return id;
    }
    if (!r.launchSucceeds)
        return 0;
    const quint64 id = quint64(r.launches.size());
    if (r.launchedStayAlive)
        r.liveLaunches.append(id);
    return id;
}

bool FakeProcessControl::programRuns(quint64 launched, const QString &program)
{
    r.processQueries.append(program);
    if (r.realProcesses)
        return r.realTable ? r.realTable->runs(launched, program) : LaunchedProcesses().runs(0, program);
    return (launched != 0 && r.liveLaunches.contains(launched)) || (!program.isEmpty() && r.running.contains(program));
}

void FakeProcessControl::terminateProgram(quint64 launched, const QString &program)
{
    r.terminated.append(program);
    r.terminatedLaunches.append(launched);
    if (r.realProcesses) {
        if (r.realTable)
            r.realTable->terminate(launched, program);
        else
            LaunchedProcesses().terminate(0, program);
        return;
    }
    r.liveLaunches.removeAll(launched);
    r.running.removeAll(program);
}

void FakeProcessControl::forgetLaunch(quint64 launched)
{
    if (launched != 0)
        r.forgottenLaunches.append(launched);
    if (r.realTable)
        r.realTable->forget(launched);
}

} // namespace platform
