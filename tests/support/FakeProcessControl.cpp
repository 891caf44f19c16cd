// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeProcessControl.h"

#include "gui/platform/services/Processes.h"

#include <algorithm>

namespace platform {

namespace {

// The paths of files, as the record keeps them: one entry per question.
QString paths(const QList<ProgramFile> &files)
{
    // Paths are joined with '|' in the order given, so no files give an empty string and one file
    // gives its bare path.
    QStringList list;
    for (const ProgramFile &file : files)
        list.append(file.path);
    return list.join(u'|');
}

} // namespace

quint64 FakeProcessControl::launchProgram(const QString &program, const QStringList &arguments)
{
    // The launch is recorded first, so it appears even when the launch fails, and onLaunch sees
    // the very entry that was stored.
    r.launches.append(QStringList{program} + arguments);
    if (r.onLaunch)
        r.onLaunch(r.launches.last());
    // With real processes, the shared table is made at the first launch, and only a nonzero id,
    // meaning a started launch, adds a pid.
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
    // A scripted launch is numbered by its place in launches, so the first is 1 and launchedFile
    // finds its command at index id - 1.
    const quint64 id = quint64(r.launches.size());
    if (r.launchedStayAlive)
        r.liveLaunches.append(id);
    return id;
}

ProgramFile FakeProcessControl::programFile(const QString &program)
{
    if (r.realProcesses)
        return executableFile(program);
    ProgramFile file;
    file.path = program;
    return file;
}

bool FakeProcessControl::programRuns(quint64 launched, const QList<ProgramFile> &files)
{
    r.processQueries.append(paths(files));
    if (r.realProcesses)
        return r.realTable ? r.realTable->runs(launched, files) : LaunchedProcesses().runs(0, files);
    if (launched != 0 && r.liveLaunches.contains(launched))
        return true;
    // Otherwise a file counts only when it was found and its path is in running; an empty list
    // gives false.
    return std::any_of(files.cbegin(), files.cend(),
                       [this](const ProgramFile &file) { return file.found() && r.running.contains(file.path); });
}

ProgramFile FakeProcessControl::launchedFile(quint64 launched)
{
    if (r.realProcesses)
        return r.realTable ? r.realTable->launchedFile(launched) : ProgramFile();
    // Only a live scripted launch gives a file; for example, after two launches with 2 still live,
    // launch 2 reads launches[1].
    if (launched == 0 || !r.liveLaunches.contains(launched) || launched > quint64(r.launches.size()))
        return {};
    const QStringList &command = r.launches.at(qsizetype(launched) - 1);
    ProgramFile file;
    file.path = command.first();
    file.anyArguments = false;
    file.arguments = command.mid(1);
    return file;
}

QList<qint64> FakeProcessControl::launchedProcesses(quint64 launched)
{
    if (r.realProcesses)
        return r.realTable ? r.realTable->members(launched) : QList<qint64>();
    // A scripted launch is one process, numbered as the launch.
    return launched != 0 && r.liveLaunches.contains(launched) ? QList<qint64>{qint64(launched)} : QList<qint64>();
}

void FakeProcessControl::terminateProgram(quint64 launched, const QList<ProgramFile> &files)
{
    r.terminated.append(paths(files));
    r.terminatedLaunches.append(launched);
    if (r.realProcesses) {
        if (r.realTable)
            r.realTable->terminate(launched, files);
        else
            LaunchedProcesses().terminate(0, files);
        return;
    }
    // Scripted termination ends the launch and every named path, so later programRuns calls for
    // them answer false unless another live launch or file still matches.
    r.liveLaunches.removeAll(launched);
    for (const ProgramFile &file : files)
        r.running.removeAll(file.path);
}

void FakeProcessControl::forgetLaunch(quint64 launched)
{
    if (launched != 0)
        r.forgottenLaunches.append(launched);
    // The real table forgets the launch even for 0, while only nonzero launches are recorded.
    if (r.realTable)
        r.realTable->forget(launched);
}

} // namespace platform
