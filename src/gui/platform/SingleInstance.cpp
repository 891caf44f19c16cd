#include "gui/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char ActivateRequest[] = "activate\n";
constexpr size_t ActivateSize = sizeof ActivateRequest - 1;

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

} // namespace

SingleInstance::SingleInstance(QString socketPath) : m_path(std::move(socketPath)) {}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
        // The next start need not clean up.
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

QString SingleInstance::defaultSocketPath()
{
    // Qt checks that the folder is the user's own, mode 0700, and makes one when the session
    // gives none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("veilometer-%1.socket").arg(::getuid()));
}

bool SingleInstance::claim()
{
    sockaddr_un address;
    if (!makeAddress(m_path, address))
        return true;  // nowhere private to meet: run without the check
    const Ask first = askRunningCopy();
    if (first == Ask::Delivered)
        return false;
    if (first == Ask::Stale)
        ::unlink(address.sun_path);  // left by a copy that crashed
    if (bindSocket())
        return true;
    // Another start may have bound it in between.
    const Ask second = askRunningCopy();
    if (second == Ask::Delivered)
        return false;
    ::unlink(address.sun_path);
    bindSocket();
    return true;
}

SingleInstance::Ask SingleInstance::askRunningCopy() const
{
    sockaddr_un address;
    makeAddress(m_path, address);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Ask::NobodyThere;
    const ssize_t sent = ::sendto(fd, ActivateRequest, ActivateSize, MSG_DONTWAIT | MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (sent == ssize_t(ActivateSize))
        return Ask::Delivered;
    // A full queue means a copy that runs but is busy: it still has the request waiting.
    if (error == EAGAIN || error == EWOULDBLOCK)
        return Ask::Delivered;
    return error == ECONNREFUSED ? Ask::Stale : Ask::NobodyThere;
}

bool SingleInstance::bindSocket()
{
    sockaddr_un address;
    makeAddress(m_path, address);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The kernel then tells who sent each request.
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    ::chmod(address.sun_path, S_IRUSR | S_IWUSR);
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::readRequests);
    return true;
}

void SingleInstance::readRequests()
{
    for (;;) {
        char buffer[ActivateSize + 1];
        iovec part{buffer, sizeof buffer};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(m_fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return;  // nothing more waits
        }
        const cmsghdr *header = CMSG_FIRSTHDR(&message);
        ucred sender{};
        const bool hasSender = header && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS
                            && header->cmsg_len == CMSG_LEN(sizeof(ucred));
        if (hasSender)
            std::memcpy(&sender, CMSG_DATA(header), sizeof sender);
        // Only the whole, known request of this user counts; anything else is dropped.
        if (hasSender && sender.uid == ::getuid() && !(message.msg_flags & MSG_TRUNC) && got == ssize_t(ActivateSize)
            && std::memcmp(buffer, ActivateRequest, ActivateSize) == 0)
            emit activationRequested();
    }
}

} // namespace platform
