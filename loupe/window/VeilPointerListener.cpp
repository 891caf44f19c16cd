// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/VeilPointerListener.h"

#include "shared/PointerMessage.h"
#include "shared/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace loupe {

namespace {

// Paths of sizeof(sun_path) bytes or more are refused, so the zeroed array always keeps a
// terminating NUL.
std::optional<sockaddr_un> addressOf(const QByteArray &path)
{
    sockaddr_un address{};
    if (path.isEmpty() || path.size() >= int(sizeof(address.sun_path)))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// A socket of ours that nobody serves: the file a loupe left when it was killed. Anything
// else at the path (a live loupe's socket, a file that is no socket) stays.
bool abandonedSocket(const sockaddr_un &address)
{
    // lstat does not follow links: a symbolic link, a file that is no socket or another user's
    // socket is never taken for abandoned.
    struct stat info {};
    if (::lstat(address.sun_path, &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return false;
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    // Only ECONNREFUSED counts: a socket file with nobody bound behind it refuses, a live listener
    // accepts the connect, and any other failure leaves the file in place.
    const bool refused =
        ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

// A datagram may carry descriptors as well; whoever sent them, they are closed unread.
void closePassedDescriptors(msghdr &message)
{
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // The descriptors follow the header; e.g. with 4-byte ints, 8 bytes of data beyond
        // CMSG_LEN(0) hold 2 descriptors.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            ::close(fd);
        }
    }
}

// The uid the kernel vouches for; none when the datagram came without one.
std::optional<uid_t> senderUid(msghdr &message)
{
    // The kernel attaches these credentials because bindSocket set SO_PASSCRED; the first one
    // large enough is taken.
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred credentials;
            std::memcpy(&credentials, CMSG_DATA(c), sizeof(credentials));
            return credentials.uid;
        }
    }
    return std::nullopt;
}

} // namespace

// An empty folder, a path that is too long or a failed bind leaves m_fd at -1: listening() is
// false and pointer() never reports.
VeilPointerListener::VeilPointerListener(const QString &folder, std::chrono::milliseconds freshFor, QObject *parent)
    : QObject(parent), m_freshFor(freshFor)
{
    if (folder.isEmpty())
        return;
    m_path = QDir(folder).filePath(shared::pointerSocketName());
    if (!bindSocket())
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &VeilPointerListener::readDatagrams);
}

VeilPointerListener::VeilPointerListener(QObject *parent)
    : VeilPointerListener(shared::privateRuntimeFolder().path, FreshFor, parent)
{
}

VeilPointerListener::~VeilPointerListener()
{
    // Nothing was bound, so there is neither a notifier nor a file of ours.
    if (m_fd < 0)
        return;
    // The notifier goes before its descriptor is closed.
    delete m_notifier;
    ::close(m_fd);
    // Another loupe may have taken the name over since: its socket stays.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat info {};
    // Device and inode must match those recorded at bind; a file made anew at the path by another
    // loupe differs and stays.
    if (::lstat(path.constData(), &info) == 0 && info.st_dev == m_fileDevice && info.st_ino == m_fileInode)
        ::unlink(path.constData());
}

bool VeilPointerListener::bindSocket()
{
    const std::optional<sockaddr_un> address = addressOf(QFile::encodeName(m_path));
    if (!address)
        return false;
    // Non-blocking, so the loop in readDatagrams ends on an empty queue instead of waiting.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    const auto *name = reinterpret_cast<const sockaddr *>(&*address);
    // SO_PASSCRED is set before binding, so every datagram received carries the sender's
    // credentials.
    bool bound = ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) == 0;
    if (bound && ::bind(fd, name, sizeof(*address)) != 0) {
        // A name in use is taken over only when abandonedSocket proves no one serves it, then
        // bound once more.
        bound = errno == EADDRINUSE && abandonedSocket(*address) && ::unlink(address->sun_path) == 0
                && ::bind(fd, name, sizeof(*address)) == 0;
    }
    struct stat info {};
    // The bound file's identity is recorded for the destructor; without it the socket is given up.
    if (!bound || ::lstat(address->sun_path, &info) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_fileDevice = info.st_dev;
    m_fileInode = info.st_ino;
    return true;
}

void VeilPointerListener::readDatagrams()
{
    for (;;) {
        // One byte beyond the largest message, so a longer datagram is marked MSG_TRUNC and
        // skipped.
        char data[shared::PointerMessageMaxSize + 1];
        iovec part{data, sizeof(data)};
        // Room for the credentials and up to 16 descriptors; more than that sets MSG_CTRUNC.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        // Received descriptors get close-on-exec at once, before closePassedDescriptors closes
        // them.
        const ssize_t n = ::recvmsg(m_fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        // An interrupted call is retried; an empty queue or any other error ends the loop until
        // the notifier fires again.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Descriptors are closed before any check, so a skipped datagram leaves none open.
        closePassedDescriptors(message);
        if (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
            continue;
        const std::optional<uid_t> uid = senderUid(message);
        // Datagrams with no credentials or from another user are dropped.
        if (!uid || *uid != ::getuid())
            continue;
        const std::optional<shared::PointerMessage> parsed =
            shared::parsePointerMessage(QByteArrayView(data, qsizetype(n)));
        if (!parsed)
            continue;
        // Any kind other than At clears m_over, so pointer() gives nothing until the next At.
        m_over = parsed->kind == shared::PointerMessage::Kind::At;
        m_position = parsed->device;
        m_since.start();
        emit reported();
    }
}

std::optional<QPoint> VeilPointerListener::pointer() const
{
    // With the default of 10000 ms, a report 10001 ms old no longer counts and callers fall back
    // to their own pointer.
    if (!m_over || !m_since.isValid() || m_since.elapsed() > m_freshFor.count())
        return std::nullopt;
    return m_position;
}

} // namespace loupe
