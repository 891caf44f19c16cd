// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RealProcesses.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace veiltest::proc {

QString procText(qint64 pid, const char *file)
{
    // A file that cannot be opened, as for a process that is gone, gives an empty string.
    QFile f(u"/proc/%1/%2"_s.arg(pid).arg(QLatin1String(file)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

char stateOf(qint64 pid)
{
    const QString status = procText(pid, "status");
    const qsizetype at = status.indexOf(u"State:"_s);
    // Takes the first character after the State: label, as 'S' from "State:\tS (sleeping)"; no
    // label gives '?'.
    return at < 0 ? '?' : status.mid(at + 6).trimmed().at(0).toLatin1();
}

bool ended(qint64 pid)
{
    const char state = stateOf(pid);
    // '?' covers a gone process, 'Z' a zombie and 'X' a dead one.
    return state == '?' || state == 'Z' || state == 'X';
}

bool endsWithin(qint64 pid, int ms)
{
    // Polls every 10 ms; a process already ended gives true without waiting.
    QDeadlineTimer deadline(ms);
    while (!ended(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

pid_t spawn(const QStringList &command, const QString &display)
{
    QList<QByteArray> bytes;
    for (const QString &word : command)
        bytes.append(QFile::encodeName(word));
    QList<char *> argv;
    for (QByteArray &word : bytes)
        argv.append(word.data());
    argv.append(nullptr);
    QList<QByteArray> entries;
    // With a display given, the inherited DISPLAY entry is dropped; "-" then adds none, anything
    // else adds its own.
    for (char **entry = environ; *entry; ++entry)
        if (display.isEmpty() || std::strncmp(*entry, "DISPLAY=", 8) != 0)
            entries.append(*entry);
    if (!display.isEmpty() && display != u"-"_s)
        entries.append("DISPLAY=" + display.toLocal8Bit());
    QList<char *> envp;
    for (QByteArray &entry : entries)
        envp.append(entry.data());
    envp.append(nullptr);
    pid_t pid = -1;
    // argv.first() serves as the path, so the program must be named by path because posix_spawn
    // does not search PATH; the byte arrays keep the strings alive through the call.
    if (posix_spawn(&pid, argv.first(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

qint64 groupOf(qint64 pid)
{
    const QString stat = procText(pid, "stat");
    // The command name in parentheses may hold spaces, so fields are split after the last ')';
    // state, parent and group follow, making the group the third.
    const QStringList fields = stat.mid(stat.lastIndexOf(u')') + 2).split(u' ');
    return fields.size() > 2 ? fields.at(2).toLongLong() : 0;
}

QList<qint64> allProcesses()
{
    QList<qint64> pids;
    // Names that do not parse as positive numbers give 0 and are skipped.
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs))
        if (const qint64 pid = entry.toLongLong(); pid > 0)
            pids.append(pid);
    return pids;
}

QList<qint64> groupMembers(qint64 group)
{
    QList<qint64> members;
    for (qint64 pid : allProcesses())
        if (groupOf(pid) == group && !ended(pid))
            members.append(pid);
    return members;
}

QString exeOf(qint64 pid) { return QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid)); }

QList<qint64> running(const QString &file)
{
    // The file is resolved to its canonical path, so a file reached through a link still matches
    // the process that runs it.
    const QString target = QFileInfo(file).canonicalFilePath();
    QList<qint64> pids;
    for (qint64 pid : allProcesses())
        if (!ended(pid) && exeOf(pid) == target)
            pids.append(pid);
    return pids;
}

bool waitForExe(qint64 pid, const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // An empty environ means the exec has not finished setting up; this waits up to 5 seconds.
        if (exeOf(pid) == target && !procText(pid, "environ").isEmpty())
            return true;
        QThread::msleep(10);
    }
    return false;
}

int endingSignal(pid_t pid, int waitMs, int *exitCode)
{
    QDeadlineTimer deadline(waitMs);
    do {
        int status = 0;
        // WNOHANG lets the loop poll until the deadline; a waitpid error, such as a child already
        // reaped, gives -2.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done < 0)
            return -2;
        if (done == pid) {
            if (exitCode)
                *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        QThread::msleep(10);
    } while (!deadline.hasExpired());
    return -1;
}

QString realPython()
{
    for (const QString &folder : {u"/usr/bin"_s, u"/usr/local/bin"_s, u"/bin"_s}) {
        const QString found = QStandardPaths::findExecutable(u"python3"_s, {folder});
        QFile file(found);
        // A file that starts with #! is a script and is skipped; the folders are tried in order
        // and the first real binary wins.
        if (!found.isEmpty() && file.open(QIODevice::ReadOnly) && !file.read(2).startsWith("#!"))
            return found;
    }
    return {};
}

} // namespace veiltest::proc
