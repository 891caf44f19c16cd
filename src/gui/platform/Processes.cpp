// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/Processes.h"

#include "core/util/Interpreters.h"
#include "core/util/ProgramLookup.h"
#include "shared/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Plain system calls: a start looks through every process once, and each one read through
// QFile cost more than the rest of the panel's opening.

namespace platform {

namespace {

bool pidfdUnavailable = false;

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

// A process of the current user that has not ended: a zombie (Z) or a dying one (X) no longer runs.
bool ownAndLive(const ProcDir &dir)
{
    const Status status = statusOf(dir);
    return status.read && status.realUid == static_cast<long long>(::getuid()) && status.state != 'Z'
           && status.state != 'X';
}

bool runsFile(const ProcDir &dir, const ExecutableFile &file)
{
    char link[64];
    std::snprintf(link, sizeof link, "%s/exe", dir.path);
    // stat() follows the link to the file the process runs, also when that file was replaced.
    struct stat info {};
    return ::stat(link, &info) == 0 && quint64(info.st_dev) == file.device && quint64(info.st_ino) == file.inode;
}

bool matches(qint64 pid, const ExecutableFile &file)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    const ProcDir dir(pid);
    // The file first: it differs for almost every process, and that costs one call.
    return runsFile(dir, file) && ownAndLive(dir);
}

// Field 22 of /proc/PID/stat, the moment the process started; 0 when it cannot be read.
quint64 startTimeOf(qint64 pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/stat", ProcDir(pid).path);
    char buffer[1024];
    const ssize_t length = readSmallFile(path, buffer, sizeof buffer - 1);
    if (length <= 0)
        return 0;
    buffer[length] = '\0';
    // The command name (field 2) may hold blanks and parentheses: count from its last ")".
    const char *p = std::strrchr(buffer, ')');
    if (!p)
        return 0;
    int field = 2;
    for (++p; *p && field < 22; ++p)
        if (*p == ' ')
            ++field;
    return field == 22 ? std::strtoull(p, nullptr, 10) : 0;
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

// SIGTERM to pid when, checked again once it is held, it still runs file.
void signalIfStillMatching(qint64 pid, const ExecutableFile &file)
{
    const int fd = openPidfd(pid);
    if (fd >= 0) {
        // Held, the process cannot be swapped for another of the same number before the signal.
        if (matches(pid, file))
            signalHeld(fd);
        ::close(fd);
        return;
    }
    if (errno != ENOSYS)
        return;  // gone already
    // No pidfd on this kernel: checked with the plain number right before the signal.
    if (matches(pid, file))
        ::kill(pid_t(pid), SIGTERM);
}

bool isExecutableFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(name.constData(), X_OK) == 0;
}

QStringList systemShells()
{
    QFile file;
    if (!RegularFile::openForReading(file, QStringLiteral("/etc/shells")))
        return {};
    return Interpreters::shellNames(QString::fromLocal8Bit(file.read(64 * 1024)));
}

bool startsAsScript(const QString &path)
{
    QFile file;
    return RegularFile::openForReading(file, path) && Interpreters::isScript(file.read(2));
}

} // namespace

ExecutableFile executableFile(const QString &program)
{
    // As execvp() does when PATH is not set.
    const QString searchPath = qEnvironmentVariableIsSet("PATH") ? qEnvironmentVariable("PATH")
                                                                 : QStringLiteral("/bin:/usr/bin");
    const QString path = ProgramLookup::inSearchPath(program, searchPath, isExecutableFile);
    struct stat info {};
    if (path.isEmpty() || !isExecutableFile(path) || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    ExecutableFile file;
    file.path = path;
    file.device = quint64(info.st_dev);
    file.inode = quint64(info.st_ino);
    // The name a command gives, the link's and the file's at the end of the links: /bin/sh is
    // dash, python3 is python3.11.
    const QStringList shells = systemShells();
    for (const QString &name : {QFileInfo(program).fileName(), QFileInfo(path).fileName(),
                                QFileInfo(QFileInfo(path).canonicalFilePath()).fileName()})
        file.interpreted = file.interpreted || Interpreters::isInterpreterName(name, shells);
    file.interpreted = file.interpreted || startsAsScript(path);
    return file;
}

QList<qint64> findProcesses(const ExecutableFile &file)
{
    QList<qint64> found;
    if (!file.found() || file.interpreted)
        return found;
    const std::unique_ptr<DIR, int (*)(DIR *)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return found;
    while (const dirent *entry = ::readdir(proc.get())) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0 && matches(pid, file))
            found.append(pid);
    }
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
    const ExecutableFile file = executableFile(program);
    if (!file.found())
        return 0;
    qint64 pid = 0;
    // startDetached() says whether exec succeeded, and gives the program's own process number.
    if (!QProcess::startDetached(file.path, arguments, QString(), &pid) || pid <= 0)
        return 0;
    Launched process;
    process.pid = pid;
    // At once: from now on the process is known by more than its number.
    process.pidfd = openPidfd(pid);
    if (process.pidfd < 0 && errno == ENOSYS)
        process.startTime = startTimeOf(pid);
    const quint64 id = m_next++;
    m_launched.insert(id, process);
    return id;
}

bool LaunchedProcesses::alive(const Launched &process) const
{
    if (process.pidfd >= 0) {
        // A pidfd becomes readable when its process ends.
        pollfd poll{process.pidfd, POLLIN, 0};
        return ::poll(&poll, 1, 0) == 0;
    }
    return process.startTime != 0 && startTimeOf(process.pid) == process.startTime
           && ownAndLive(ProcDir(process.pid));
}

bool LaunchedProcesses::runs(quint64 launched, const QString &program)
{
    const auto it = m_launched.constFind(launched);
    if (it != m_launched.cend() && alive(*it))
        return true;
    return !findProcesses(executableFile(program)).isEmpty();
}

void LaunchedProcesses::terminate(quint64 launched, const QString &program)
{
    qint64 signalled = 0;
    const auto it = m_launched.constFind(launched);
    if (it != m_launched.cend() && alive(*it)) {
        const Launched &process = *it;
        if (process.pidfd >= 0) {
            // Whatever the number now names, the signal reaches only the process held.
            if (ownAndLive(ProcDir(process.pid)))
                signalHeld(process.pidfd);
        } else if (startTimeOf(process.pid) == process.startTime && ownAndLive(ProcDir(process.pid))) {
            ::kill(pid_t(process.pid), SIGTERM);
        }
        signalled = process.pid;
    }
    const ExecutableFile file = executableFile(program);
    for (qint64 pid : findProcesses(file))
        if (pid != signalled)
            signalIfStillMatching(pid, file);
}

void LaunchedProcesses::forget(quint64 launched)
{
    const auto it = m_launched.find(launched);
    if (it == m_launched.end())
        return;
    if (it->pidfd >= 0)
        ::close(it->pidfd);
    m_launched.erase(it);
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
