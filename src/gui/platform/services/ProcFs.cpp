// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/ProcFs.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::procfs {

namespace {

// Up to size bytes of a small /proc file; -1 when it cannot be read.
ssize_t readSmallFile(const char *path, char *buffer, size_t size)
{
    // Reads until size bytes, end of file or an error; an interrupted read is retried, and after
    // an error the bytes already read are still counted.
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

// The real user id and the state letter from /proc/PID/status.
struct Status {
    // True only when both a Uid line and a State letter were found.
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
    // One byte is kept back for the terminating zero written below.
    const ssize_t length = readSmallFile(path, buffer, sizeof buffer - 1);
    if (length <= 0)
        return status;
    buffer[length] = '\0';
    // Walks the text line by line: next is the line's newline, and the loop ends after the last
    // line or at the terminating zero.
    for (char *line = buffer, *next = nullptr; line && *line; line = next ? next + 1 : nullptr) {
        next = std::strchr(line, '\n');
        if (std::strncmp(line, "State:", 6) == 0) {
            const char *p = line + 6;
            while (*p == ' ' || *p == '\t')
                ++p;
            // The letter after the blanks, so "State:\tS (sleeping)" gives 'S'.
            if (*p && *p != '\n')
                status.state = *p;
        } else if (std::strncmp(line, "Uid:", 4) == 0) {
            char *end = nullptr;
            // The Uid line lists real, effective, saved and filesystem ids; strtoll takes the
            // first, so "Uid:\t1000\t0\t0\t0" gives 1000; end left at line + 4 means no digits.
            const long long uid = std::strtoll(line + 4, &end, 10);
            if (end != line + 4)
                status.realUid = uid;
        }
    }
    status.read = status.realUid >= 0 && status.state != '?';
    return status;
}

} // namespace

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
    // The size is checked before each read, so a longer file is cut after the first block that
    // reaches 1 MiB and still reports success.
    while (bytes.size() < 1024 * 1024) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error reports failure, though bytes keeps what came before it.
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return ok;
}

bool ownAndLive(const ProcDir &dir)
{
    const Status status = statusOf(dir);
    // Compares the real uid from status with this process's real uid.
    return status.read && status.realUid == static_cast<long long>(::getuid()) && liveState(status.state);
}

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
    // After the last ")" come state, parent, group and session: for "1234 (a) b) S 1 1234 1234 …"
    // that gives S, 1, 1234, 1234; any failure yields state '?', which liveState() counts as not
    // running.
    if (!p
        || std::sscanf(p + 1, " %c %lld %lld %lld", &fields.state, &fields.parent, &fields.group, &fields.session) != 4)
        return StatFields();
    return fields;
}

bool argumentsOf(const ProcDir &dir, QStringList &arguments)
{
    QByteArray bytes;
    if (!readProcFile(dir, "cmdline", bytes) || bytes.isEmpty())
        return false;
    // Each argument ends with a zero byte; dropping the last one keeps split() from adding an
    // empty word, and word 0, the program's name, is skipped.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    arguments.clear();
    const QList<QByteArray> words = bytes.split('\0');
    for (qsizetype i = 1; i < words.size(); ++i)
        arguments.append(QString::fromLocal8Bit(words.at(i)));
    return true;
}

ProgramFile runningFile(qint64 pid)
{
    const ProcDir dir(pid);
    char link[64];
    std::snprintf(link, sizeof link, "%s/exe", dir.path);
    struct stat info {};
    char target[PATH_MAX];
    // readlink() writes no terminating zero; a length that fills the buffer may be cut short, so
    // it is refused below.
    const ssize_t length = ::readlink(link, target, sizeof target);
    ProgramFile file;
    // stat() follows the exe link to the device and inode of the file the process runs.
    if (::stat(link, &info) != 0 || length <= 0 || size_t(length) >= sizeof target || !argumentsOf(dir, file.arguments))
        return {};
    file.path = QFile::decodeName(QByteArray(target, length));
    // The link of a deleted or replaced file ends in " (deleted)", whose 10 characters are
    // removed.
    file.path.chop(file.path.endsWith(QLatin1String(" (deleted)")) ? 10 : 0);
    file.device = quint64(info.st_dev);
    file.inode = quint64(info.st_ino);
    // The arguments just read are the ones a match must have.
    file.anyArguments = false;
    return file;
}

} // namespace platform::procfs
