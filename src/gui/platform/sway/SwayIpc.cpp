// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/sway/SwayIpc.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::sway {

namespace {
constexpr char Magic[] = "i3-ipc";
constexpr int MagicSize = 6;
constexpr quint32 RunCommand = 0;
constexpr int ReplyTimeoutMs = 500;

QByteArray socketPath()
{
    return qgetenv("SWAYSOCK");
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads exactly size bytes, each wait bounded: a stuck compositor must not hang the program.
bool readAll(int fd, char *out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ReplyTimeoutMs) <= 0)
            return false;
        const ssize_t n = ::recv(fd, out + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Runs one command; true when sway answered that every part of it succeeded.
bool run(const QByteArray &command)
{
    const QByteArray path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (ok) {
        QByteArray message(Magic, MagicSize);
        // Length and type in the machine's own byte order, as sway reads them.
        const quint32 header[2] = {quint32(command.size()), RunCommand};
        message.append(reinterpret_cast<const char *>(header), sizeof(header));
        message.append(command);
        char replyHeader[MagicSize + 8];
        ok = writeAll(fd, message) && readAll(fd, replyHeader, sizeof(replyHeader))
             && std::memcmp(replyHeader, Magic, MagicSize) == 0;
        if (ok) {
            quint32 length = 0;
            std::memcpy(&length, replyHeader + MagicSize, sizeof(length));
            // A reply is a short JSON list; anything larger is not sway's.
            ok = length < 65536;
            QByteArray reply(ok ? qsizetype(length) : 0, Qt::Uninitialized);
            ok = ok && readAll(fd, reply.data(), length) && !reply.contains("\"success\": false")
                 && !reply.contains("\"success\":false");
        }
    }
    ::close(fd);
    return ok;
}
} // namespace

bool available()
{
    return !socketPath().isEmpty();
}

bool moveWindow(quint32 x11Window, QPoint topLeft)
{
    return run("[id=" + QByteArray::number(x11Window) + "] move absolute position " + QByteArray::number(topLeft.x())
               + ' ' + QByteArray::number(topLeft.y()));
}

} // namespace platform::sway
