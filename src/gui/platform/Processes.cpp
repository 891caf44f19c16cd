#include "gui/platform/Processes.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

// Plain system calls: a start looks through every process once, and each one read through
// QFile cost more than the rest of the panel's opening.

namespace platform {

namespace {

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

QString baseNameOf(const QByteArray &path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).fileName();
}

// The base name of the executable, or an empty string when /proc does not say (a process of
// another user, a kernel thread).
QString executableName(const char *procDir)
{
    char link[PATH_MAX];
    std::snprintf(link, sizeof link, "%s/exe", procDir);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return {};
    QByteArray exe(target, length);
    if (exe.endsWith(" (deleted)"))
        exe.chop(10);
    return baseNameOf(exe);
}

QString argv0Name(const char *procDir)
{
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "%s/cmdline", procDir);
    char buffer[PATH_MAX];
    const ssize_t length = readSmallFile(path, buffer, sizeof buffer);
    if (length <= 0)
        return {};
    return baseNameOf(QByteArray(buffer, int(strnlen(buffer, size_t(length)))));
}

// The real user id and the state letter from /proc/PID/status.
struct Status {
    bool read = false;
    long long realUid = -1;
    char state = '?';
};

Status statusOf(const char *procDir)
{
    Status status;
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "%s/status", procDir);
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

bool matches(qint64 pid, const QString &baseName)
{
    if (pid == getpid())
        return false;
    char dir[32];
    std::snprintf(dir, sizeof dir, "/proc/%lld", static_cast<long long>(pid));
    // The name first: for almost every process it differs, and that costs one call.
    QString name = executableName(dir);
    const bool fromExe = !name.isEmpty();
    if (fromExe && name.compare(baseName, Qt::CaseInsensitive) != 0)
        return false;
    const Status status = statusOf(dir);
    // A zombie (Z) or a dying process (X) no longer runs.
    if (!status.read || status.realUid != static_cast<long long>(getuid()) || status.state == 'Z'
        || status.state == 'X')
        return false;
    if (!fromExe)
        name = argv0Name(dir);
    return name.compare(baseName, Qt::CaseInsensitive) == 0;
}

void terminate(qint64 pid, const QString &baseName)
{
#ifdef SYS_pidfd_open
    // Held through a pidfd, the process cannot be replaced by another one of the same number
    // between the check and the signal.
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd >= 0) {
        if (matches(pid, baseName))
            syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0);
        ::close(fd);
        return;
    }
    if (errno != ENOSYS)
        return;  // gone already
#endif
    ::kill(pid_t(pid), SIGTERM);
}

} // namespace

QList<qint64> findProcesses(const QString &baseName)
{
    QList<qint64> found;
    if (baseName.isEmpty())
        return found;
    const std::unique_ptr<DIR, int (*)(DIR *)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return found;
    while (const dirent *entry = ::readdir(proc.get())) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0 && matches(pid, baseName))
            found.append(pid);
    }
    return found;
}

void terminateProcesses(const QString &baseName)
{
    for (qint64 pid : findProcesses(baseName))
        terminate(pid, baseName);
}

} // namespace platform
