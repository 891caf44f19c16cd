// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char ActivateRequest[] = "activate\n";
constexpr size_t ActivateSize = sizeof ActivateRequest - 1;
constexpr char Answer[] = "ok\n";
constexpr size_t AnswerSize = sizeof Answer - 1;
// How often a start that waits looks again at the lock and the socket.
constexpr std::chrono::milliseconds RetryStep{20};

bool makeAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

InstanceClaim runsAlone(const QString &problem)
{
    InstanceClaim claim;
    claim.problem = problem;
    return claim;
}

// One datagram of this user's, whole, of at most capacity bytes; false when nothing waits.
// Datagrams of other users, cut short or without credentials are dropped on the way.
struct Datagram {
    QByteArray bytes;
    sockaddr_un from{};
    socklen_t fromSize = 0;
};
bool receiveOwn(int fd, size_t capacity, Datagram &out)
{
    for (;;) {
        QByteArray buffer(qsizetype(capacity + 1), Qt::Uninitialized);
        iovec part{buffer.data(), size_t(buffer.size())};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_name = &out.from;
        message.msg_namelen = sizeof out.from;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        const cmsghdr *header = CMSG_FIRSTHDR(&message);
        ucred sender{};
        const bool hasSender = header && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS
                               && header->cmsg_len == CMSG_LEN(sizeof(ucred));
        if (hasSender)
            std::memcpy(&sender, CMSG_DATA(header), sizeof sender);
        if (!hasSender || sender.uid != ::getuid() || (message.msg_flags & MSG_TRUNC) || size_t(got) > capacity)
            continue;
        buffer.truncate(got);
        out.bytes = buffer;
        out.fromSize = message.msg_namelen;
        return true;
    }
}

// A socket with an address of its own, private to this process (an abstract name the kernel
// picks), for the running copy's answer.
int openAnswerSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un own{};
    own.sun_family = AF_UNIX;
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr *>(&own), sizeof(sa_family_t)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the request is in the running copy's queue. A full queue, a socket not bound yet
// (the copy is starting) or already gone (it is ending) are tried again by the caller.
bool sendRequest(int fd, const sockaddr_un &address)
{
    ssize_t sent;
    do
        sent = ::sendto(fd, ActivateRequest, ActivateSize, MSG_DONTWAIT | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (sent < 0 && errno == EINTR);
    return sent == ssize_t(ActivateSize);
}

bool answered(int fd, std::chrono::milliseconds wait)
{
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, int(wait.count())) <= 0)
        return false;
    Datagram answer;
    while (receiveOwn(fd, AnswerSize, answer))
        if (answer.bytes == QByteArray(Answer, AnswerSize))
            return true;
    return false;
}

qint64 lockHolder(int lockFd)
{
    char text[32] = {};
    const ssize_t got = ::pread(lockFd, text, sizeof text - 1, 0);
    return got > 0 ? QByteArray(text, int(got)).trimmed().toLongLong() : 0;
}

void closeQuietly(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

SingleInstance::SingleInstance(QString folder, std::chrono::milliseconds answerWait)
    : m_folder(std::move(folder)), m_answerWait(answerWait)
{
}

SingleInstance::~SingleInstance()
{
    delete m_notifier;
    if (m_fd >= 0) {
        ::close(m_fd);
        // Only the socket this copy bound: the next start need not clean up. Anything else
        // there belongs to another copy.
        const QByteArray path = QFile::encodeName(socketPath());
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
            ::unlink(path.constData());
    }
    // Last, so that no later start binds before the socket above is gone.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::socketPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(QStringLiteral("veilometer.socket"));
}

QString SingleInstance::lockPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(QStringLiteral("veilometer.lock"));
}

InstanceClaim SingleInstance::claim()
{
    if (m_fd >= 0)
        return {};
    sockaddr_un address;
    if (!makeAddress(socketPath(), address))
        return runsAlone(QStringLiteral("no socket path in \"%1\"").arg(m_folder));
    const QByteArray lockName = QFile::encodeName(lockPath());
    int lockFd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (lockFd < 0)
        return runsAlone(lockPath() + QStringLiteral(": ") + systemError());
    struct stat info {};
    if (::fstat(lockFd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(lockFd);
        return runsAlone(lockPath() + QStringLiteral(": not a file of this user"));
    }

    const Clock::time_point deadline = Clock::now() + m_answerWait;
    int answerFd = -1;
    bool asked = false;
    for (;;) {
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
            // Nobody holds the rule (any more): a request sent before went to a copy that ended.
            closeQuietly(answerFd);
            return becomeOwner(lockFd);
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const QString problem = lockPath() + QStringLiteral(": ") + systemError();
            closeQuietly(answerFd);
            ::close(lockFd);
            return runsAlone(problem);
        }
        if (answerFd < 0)
            answerFd = openAnswerSocket();
        if (!asked && answerFd >= 0)
            asked = sendRequest(answerFd, address);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        if (asked) {
            if (answered(answerFd, std::min(left, std::chrono::milliseconds(100)))) {
                closeQuietly(answerFd);
                ::close(lockFd);
                InstanceClaim claim;
                claim.outcome = InstanceClaim::Outcome::HandedOver;
                return claim;
            }
        } else {
            ::poll(nullptr, 0, int(std::min(left, RetryStep).count()));
        }
    }
    InstanceClaim claim;
    claim.outcome = InstanceClaim::Outcome::NoAnswer;
    claim.runningPid = lockHolder(lockFd);
    closeQuietly(answerFd);
    ::close(lockFd);
    return claim;
}

InstanceClaim SingleInstance::becomeOwner(int lockFd)
{
    sockaddr_un address;
    makeAddress(socketPath(), address);
    // Left by a copy that ended without removing it (killed): it held the lock, now free.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The kernel then tells who sent each request.
    const int on = 1;
    struct stat bound {};
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::lstat(address.sun_path, &bound) != 0) {
        // Holding the lock without a socket would leave every later start waiting for nothing.
        const QString problem = socketPath() + QStringLiteral(": ") + systemError();
        if (fd >= 0)
            ::close(fd);
        ::close(lockFd);
        return runsAlone(problem);
    }
    ::chmod(address.sun_path, S_IRUSR | S_IWUSR);
    m_fd = fd;
    m_lockFd = lockFd;
    m_device = bound.st_dev;
    m_inode = bound.st_ino;
    // Who runs, for a later start to name when this copy does not answer.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(lockFd, 0) != 0 || ::pwrite(lockFd, pid.constData(), size_t(pid.size()), 0) != pid.size())
        qWarning("veilometer: could not write %s", lockPath().toLocal8Bit().constData());
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::readRequests);
    return {};
}

void SingleInstance::readRequests()
{
    Datagram request;
    // Only the whole, known request of this user counts; anything else is dropped.
    while (receiveOwn(m_fd, ActivateSize, request)) {
        if (request.bytes != QByteArray(ActivateRequest, ActivateSize))
            continue;
        // A start that gave its address waits for this before it ends.
        if (request.fromSize > offsetof(sockaddr_un, sun_path))
            ::sendto(m_fd, Answer, AnswerSize, MSG_DONTWAIT | MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr *>(&request.from), request.fromSize);
        emit activationRequested();
    }
}

} // namespace platform
