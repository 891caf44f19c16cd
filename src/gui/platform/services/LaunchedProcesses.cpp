// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/Processes.h"

#include "gui/platform/services/ProcFs.h"
#include "gui/platform/services/ProcessMatch.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform {

using procfs::forEachProcess;
using procfs::liveState;
using procfs::StatFields;
using procfs::statOf;

namespace {

bool pidfdUnavailable = false;

// waitid()'s id type for a pidfd (Linux 5.4), which glibc does not name.
constexpr idtype_t IdPidfd = idtype_t(3);

// -1 with errno set when the process cannot be held.
int openPidfd(qint64 pid)
{
#ifdef SYS_pidfd_open
    if (!pidfdUnavailable)
        return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#endif
    errno = ENOSYS;
    return -1;
}

void signalHeld(int pidfd)
{
#ifdef SYS_pidfd_send_signal
    ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0);
#else
    Q_UNUSED(pidfd);
#endif
}

// SIGTERM to pid when, checked again once it is held, it still matches.
void signalIfStillMatching(qint64 pid, const QList<ProgramFile> &files, const SessionDisplay &ours)
{
    const int fd = openPidfd(pid);
    if (fd >= 0) {
        // Held, the process cannot be swapped for another of the same number before the signal.
        if (procfs::matches(pid, files, ours))
            signalHeld(fd);
        ::close(fd);
        return;
    }
    if (errno != ENOSYS)
        return; // gone already
    // No pidfd on this kernel: checked with the plain number right before the signal.
    if (procfs::matches(pid, files, ours))
        ::kill(pid_t(pid), SIGTERM);
}

} // namespace

LaunchedProcesses::~LaunchedProcesses()
{
    for (const Launched &process : std::as_const(m_launched))
        if (process.pidfd >= 0)
            ::close(process.pidfd);
}

quint64 LaunchedProcesses::launch(const QString &program, const QStringList &arguments)
{
    reapEnded();
    const ProgramFile file = executableFile(program);
    if (!file.found())
        return 0;
    QList<QByteArray> words{QFile::encodeName(file.path)};
    for (const QString &argument : arguments)
        words.append(argument.toLocal8Bit());
    QList<char *> argv;
    for (QByteArray &word : words)
        argv.append(word.data());
    argv.append(nullptr);

    // A session of its own, so a group of its own whose number is the launch's: the program,
    // a wrapper that stays its parent, and what either starts are all reached by one signal,
    // and nothing else is. Signals as a fresh program expects them, whatever this one blocks.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return 0;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // glibc reports a refused exec here, as startDetached() would.
    const int failed = posix_spawn(&pid, argv.first(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0 || pid <= 0)
        return 0;
    Launched process;
    process.pid = pid;
    process.pidfd = openPidfd(pid);
    const quint64 id = m_next++;
    m_launched.insert(id, process);
    return id;
}

bool LaunchedProcesses::groupRuns(const Launched &process) const
{
    // The leader, ours and not reaped by anyone, keeps its number: the group's number names
    // this launch. Reaped elsewhere, the number may name another group by now.
    siginfo_t info{};
    int waited = -1;
    if (process.pidfd >= 0)
        waited = ::waitid(IdPidfd, id_t(process.pidfd), &info, WEXITED | WNOHANG | WNOWAIT);
    // Without a pidfd, or on a kernel that waits on none (before 5.4), the number is as good:
    // it is the unreaped child's.
    if (process.pidfd < 0 || (waited != 0 && errno == EINVAL))
        waited = ::waitid(P_PID, id_t(process.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (waited != 0)
        return false;
    if (info.si_pid == 0)
        return true; // the leader runs
    // A wrapper that ended before its child, or a program started in the background.
    bool found = false;
    forEachProcess([&](qint64 pid) {
        if (!found) {
            const StatFields fields = statOf(pid);
            found = fields.group == process.pid && liveState(fields.state);
        }
    });
    return found;
}

QHash<qint64, qint64> LaunchedProcesses::liveMembers(quint64 launched) const
{
    QHash<qint64, qint64> parents;
    const auto it = m_launched.constFind(launched);
    if (it == m_launched.cend() || !groupRuns(*it))
        return parents;
    const qint64 group = it->pid;
    forEachProcess([&](qint64 pid) {
        const StatFields fields = statOf(pid);
        if (fields.group == group && liveState(fields.state))
            parents.insert(pid, fields.parent);
    });
    return parents;
}

bool LaunchedProcesses::runs(quint64 launched, const QList<ProgramFile> &files)
{
    reapEnded();
    const auto it = m_launched.constFind(launched);
    if (it != m_launched.cend() && groupRuns(*it))
        return true;
    return !findProcesses(files).isEmpty();
}

QList<qint64> LaunchedProcesses::members(quint64 launched) const { return liveMembers(launched).keys(); }

ProgramFile LaunchedProcesses::launchedFile(quint64 launched)
{
    const QHash<qint64, qint64> parents = liveMembers(launched);
    QList<qint64> ends = parents.keys();
    for (qint64 parent : std::as_const(parents))
        ends.removeAll(parent);
    ProgramFile seen;
    for (qint64 pid : std::as_const(ends)) {
        const ProgramFile file = procfs::runningFile(pid);
        // Unreadable, or a tree that ends in different programs: nothing to go by.
        if (!file.found()
            || (seen.found()
                && !(file.device == seen.device && file.inode == seen.inode && file.arguments == seen.arguments)))
            return {};
        seen = file;
    }
    return seen;
}

void LaunchedProcesses::terminate(quint64 launched, const QList<ProgramFile> &files)
{
    reapEnded();
    qint64 group = 0;
    const auto it = m_launched.constFind(launched);
    if (it != m_launched.cend() && groupRuns(*it)) {
        group = it->pid;
        ::kill(-pid_t(group), SIGTERM);
    }
    const SessionDisplay ours = procfs::ourDisplay();
    for (qint64 pid : findProcesses(files))
        if (group == 0 || statOf(pid).group != group)
            signalIfStillMatching(pid, files, ours);
}

void LaunchedProcesses::forget(quint64 launched)
{
    const auto it = m_launched.find(launched);
    if (it == m_launched.end())
        return;
    if (it->pidfd >= 0)
        ::close(it->pidfd);
    if (::waitpid(pid_t(it->pid), nullptr, WNOHANG) == 0)
        m_toReap.append(it->pid);
    m_launched.erase(it);
}

void LaunchedProcesses::reapEnded()
{
    m_toReap.removeIf([](qint64 pid) { return ::waitpid(pid_t(pid), nullptr, WNOHANG) != 0; });
}

qint64 LaunchedProcesses::pidOf(quint64 launched) const { return m_launched.value(launched).pid; }

void simulateNoPidfd(bool on) { pidfdUnavailable = on; }

} // namespace platform
