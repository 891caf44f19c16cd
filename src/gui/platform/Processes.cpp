#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

QString executableName(const QString &procDir)
{
    const QString exe = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    if (!exe.isEmpty())
        return QFileInfo(exe.endsWith(QLatin1String(" (deleted)")) ? exe.chopped(10) : exe).fileName();
    QFile cmdline(procDir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    const QByteArray argv0 = cmdline.readAll().split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
}

// The real user id and the state letter from /proc/PID/status.
struct Status {
    bool read = false;
    qint64 realUid = -1;
    char state = '?';
};

Status statusOf(const QString &procDir)
{
    Status status;
    QFile file(procDir + QStringLiteral("/status"));
    if (!file.open(QIODevice::ReadOnly))
        return status;
    // The status file is small; the lines needed come first.
    for (const QByteArray &line : file.read(4096).split('\n')) {
        if (line.startsWith("State:")) {
            const QByteArray state = line.mid(6).trimmed();
            if (!state.isEmpty())
                status.state = state.at(0);
        } else if (line.startsWith("Uid:"))
            status.realUid = line.mid(4).trimmed().split('\t').value(0).trimmed().toLongLong();
    }
    status.read = status.realUid >= 0 && status.state != '?';
    return status;
}

bool matches(qint64 pid, const QString &baseName)
{
    if (pid == getpid())
        return false;
    const QString dir = QStringLiteral("/proc/") + QString::number(pid);
    const Status status = statusOf(dir);
    // A zombie (Z) or a dying process (X) no longer runs.
    if (!status.read || status.realUid != qint64(getuid()) || status.state == 'Z' || status.state == 'X')
        return false;
    return executableName(dir).compare(baseName, Qt::CaseInsensitive) == 0;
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
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && pid > 0 && matches(pid, baseName))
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
