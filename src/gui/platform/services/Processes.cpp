// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/Processes.h"

#include "core/util/ProgramLookup.h"
#include "core/util/SessionDisplay.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// Plain system calls: a start looks through every process once, and each one read through
// QFile cost more than the rest of the panel's opening.

namespace platform {

namespace {

bool pidfdUnavailable = false;

// waitid()'s id type for a pidfd (Linux 5.4), which glibc does not name.
constexpr idtype_t IdPidfd = idtype_t(3);

// Up to size bytes of a small /proc file; -1 when it cannot be read.
ssize_t readSmallFile(const char *path, char *buffer, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t total = 0;
    while (size_t(total) < size) {
        const ssize_t got = ::read(fd, buffer + total, size - size_t(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    ::close(fd);
    return total;
}

struct ProcDir {
    explicit ProcDir(qint64 pid) { std::snprintf(path, sizeof path, "/proc/%lld", static_cast<long long>(pid)); }
    char path[32];
};

// A /proc file of any length (environ, cmdline), up to 1 MiB; false when it cannot be read.
bool readProcFile(const ProcDir &dir, const char *name, QByteArray &bytes)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/%s", dir.path, name);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[4096];
    bool ok = true;
    while (bytes.size() < 1024 * 1024) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return ok;
}

// The real user id and the state letter from /proc/PID/status.
struct Status {
    bool read = false;
    long long realUid = -1;
    char state = '?';
};

Status statusOf(const ProcDir &dir)
{
    Status status;
    char path[64];
    std::snprintf(path, sizeof path, "%s/status", dir.path);
    // The lines needed come first in the file.
    char buffer[4096];
    const ssize_t length = readSmallFile(path, buffer, sizeof buffer - 1);
    if (length <= 0)
        return status;
    buffer[length] = '\0';
    for (char *line = buffer, *next = nullptr; line && *line; line = next ? next + 1 : nullptr) {
        next = std::strchr(line, '\n');
        if (std::strncmp(line, "State:", 6) == 0) {
            const char *p = line + 6;
            while (*p == ' ' || *p == '\t')
                ++p;
            if (*p && *p != '\n')
                status.state = *p;
        } else if (std::strncmp(line, "Uid:", 4) == 0) {
            char *end = nullptr;
            const long long uid = std::strtoll(line + 4, &end, 10);
            if (end != line + 4)
                status.realUid = uid;
        }
    }
    status.read = status.realUid >= 0 && status.state != '?';
    return status;
}

// A zombie (Z) or a dying process (X) no longer runs.
bool liveState(char state)
{
    return state != '?' && state != 'Z' && state != 'X';
}

// A process of the current user that has not ended.
bool ownAndLive(const ProcDir &dir)
{
    const Status status = statusOf(dir);
    return status.read && status.realUid == static_cast<long long>(::getuid()) && liveState(status.state);
}

// Fields 3 to 6 of /proc/PID/stat.
struct StatFields {
    char state = '?';
    long long parent = 0, group = 0, session = 0;
};

StatFields statOf(qint64 pid)
{
    StatFields fields;
    char path[64];
    std::snprintf(path, sizeof path, "%s/stat", ProcDir(pid).path);
    char buffer[1024];
    const ssize_t length = readSmallFile(path, buffer, sizeof buffer - 1);
    if (length <= 0)
        return fields;
    buffer[length] = '\0';
    // The command name (field 2) may hold blanks and parentheses: count from its last ")".
    const char *p = std::strrchr(buffer, ')');
    if (!p || std::sscanf(p + 1, " %c %lld %lld %lld", &fields.state, &fields.parent, &fields.group,
                          &fields.session) != 4)
        return StatFields();
    return fields;
}

// Calls found(pid) for each process number in /proc.
template <typename Found>
void forEachProcess(Found found)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return;
    while (const dirent *entry = ::readdir(proc.get())) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0)
            found(qint64(pid));
    }
}

// The arguments after the program's name; false when they cannot be read.
bool argumentsOf(const ProcDir &dir, QStringList &arguments)
{
    QByteArray bytes;
    if (!readProcFile(dir, "cmdline", bytes) || bytes.isEmpty())
        return false;
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    arguments.clear();
    const QList<QByteArray> words = bytes.split('\0');
    for (qsizetype i = 1; i < words.size(); ++i)
        arguments.append(QString::fromLocal8Bit(words.at(i)));
    return true;
}

SessionDisplay ourDisplay()
{
    return {qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

// The process draws on this session's desktop; one whose environment cannot be read does not.
bool onDisplay(const ProcDir &dir, const SessionDisplay &ours)
{
    QByteArray environment;
    return readProcFile(dir, "environ", environment)
           && ours.sameDesktop(SessionDisplay::fromEnviron(environment));
}

// The user's live process on this desktop runs one of files, with its arguments.
bool matches(qint64 pid, const QList<ProgramFile> &files, const SessionDisplay &ours)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    const ProcDir dir(pid);
    char link[64];
    std::snprintf(link, sizeof link, "%s/exe", dir.path);
    // stat() follows the link to the file the process runs, also when that file was replaced.
    // The file first: it differs for almost every process, and that costs one call.
    struct stat info {};
    if (::stat(link, &info) != 0)
        return false;
    QList<const ProgramFile *> candidates;
    for (const ProgramFile &file : files)
        if (file.found() && quint64(info.st_dev) == file.device && quint64(info.st_ino) == file.inode)
            candidates.append(&file);
    if (candidates.isEmpty() || !ownAndLive(dir) || !onDisplay(dir, ours))
        return false;
    QStringList arguments;
    bool argumentsRead = false;
    for (const ProgramFile *file : std::as_const(candidates)) {
        if (file->anyArguments)
            return true;
        if (!argumentsRead && !argumentsOf(dir, arguments))
            return false;
        argumentsRead = true;
        if (arguments == file->arguments)
            return true;
    }
    return false;
}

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
        if (matches(pid, files, ours))
            signalHeld(fd);
        ::close(fd);
        return;
    }
    if (errno != ENOSYS)
        return;  // gone already
    // No pidfd on this kernel: checked with the plain number right before the signal.
    if (matches(pid, files, ours))
        ::kill(pid_t(pid), SIGTERM);
}

bool isExecutableFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(name.constData(), X_OK) == 0;
}

// The file a process runs, with its arguments; not found when either cannot be read.
ProgramFile runningFile(qint64 pid)
{
    const ProcDir dir(pid);
    char link[64];
    std::snprintf(link, sizeof link, "%s/exe", dir.path);
    struct stat info {};
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    ProgramFile file;
    if (::stat(link, &info) != 0 || length <= 0 || size_t(length) >= sizeof target
        || !argumentsOf(dir, file.arguments))
        return {};
    file.path = QFile::decodeName(QByteArray(target, length));
    file.path.chop(file.path.endsWith(QLatin1String(" (deleted)")) ? 10 : 0);
    file.device = quint64(info.st_dev);
    file.inode = quint64(info.st_ino);
    file.anyArguments = false;
    return file;
}

} // namespace

ProgramFile executableFile(const QString &program)
{
    // As execvp() does when PATH is not set.
    const QString searchPath = qEnvironmentVariableIsSet("PATH") ? qEnvironmentVariable("PATH")
                                                                 : QStringLiteral("/bin:/usr/bin");
    const QString path = ProgramLookup::inSearchPath(program, searchPath, isExecutableFile);
    struct stat info {};
    if (path.isEmpty() || !isExecutableFile(path) || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    ProgramFile file;
    file.path = path;
    file.device = quint64(info.st_dev);
    file.inode = quint64(info.st_ino);
    return file;
}

QList<qint64> findProcesses(const QList<ProgramFile> &files)
{
    QList<qint64> found;
    const bool any = std::any_of(files.cbegin(), files.cend(), [](const ProgramFile &f) { return f.found(); });
    if (!any)
        return found;
    const SessionDisplay ours = ourDisplay();
    forEachProcess([&](qint64 pid) {
        if (matches(pid, files, ours))
            found.append(pid);
    });
    return found;
}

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
    siginfo_t info {};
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
        return true;  // the leader runs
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

bool LaunchedProcesses::runs(quint64 launched, const QList<ProgramFile> &files)
{
    reapEnded();
    const auto it = m_launched.constFind(launched);
    if (it != m_launched.cend() && groupRuns(*it))
        return true;
    return !findProcesses(files).isEmpty();
}

ProgramFile LaunchedProcesses::launchedFile(quint64 launched)
{
    const auto it = m_launched.constFind(launched);
    if (it == m_launched.cend() || !groupRuns(*it))
        return {};
    const qint64 group = it->pid;
    QHash<qint64, qint64> parents;  // the group's live processes, by number
    forEachProcess([&](qint64 pid) {
        const StatFields fields = statOf(pid);
        if (fields.group == group && liveState(fields.state))
            parents.insert(pid, fields.parent);
    });
    QList<qint64> ends = parents.keys();
    for (qint64 parent : std::as_const(parents))
        ends.removeAll(parent);
    ProgramFile seen;
    for (qint64 pid : std::as_const(ends)) {
        const ProgramFile file = runningFile(pid);
        // Unreadable, or a tree that ends in different programs: nothing to go by.
        if (!file.found() || (seen.found() && !(file.device == seen.device && file.inode == seen.inode
                                                && file.arguments == seen.arguments)))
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
    const SessionDisplay ours = ourDisplay();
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

qint64 LaunchedProcesses::pidOf(quint64 launched) const
{
    return m_launched.value(launched).pid;
}

void simulateNoPidfd(bool on)
{
    pidfdUnavailable = on;
}

} // namespace platform
