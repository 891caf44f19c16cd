// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/SwayIpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace shared::sway {

namespace {
constexpr char Magic[] = "i3-ipc";
constexpr int MagicSize = 6;
constexpr quint32 RunCommand = 0;
constexpr quint32 GetTree = 4;
constexpr quint32 MaxReply = 16 * 1024 * 1024;
constexpr int ReplyTimeoutMs = 500;

QByteArray socketPath() { return qgetenv("SWAYSOCK"); }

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

// Sends one message; sway's reply, or nothing when sway could not be asked.
std::optional<QByteArray> request(quint32 type, const QByteArray &payload)
{
    const QByteArray path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> answer;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
        QByteArray message(Magic, MagicSize);
        // Length and type in the machine's own byte order, as sway reads them.
        const quint32 header[2] = {quint32(payload.size()), type};
        message.append(reinterpret_cast<const char *>(header), sizeof(header));
        message.append(payload);
        char replyHeader[MagicSize + 8];
        if (writeAll(fd, message) && readAll(fd, replyHeader, sizeof(replyHeader))
            && std::memcmp(replyHeader, Magic, MagicSize) == 0) {
            quint32 length = 0;
            std::memcpy(&length, replyHeader + MagicSize, sizeof(length));
            // Anything larger is not sway's.
            if (length < MaxReply) {
                QByteArray reply(qsizetype(length), Qt::Uninitialized);
                if (readAll(fd, reply.data(), length))
                    answer = reply;
            }
        }
    }
    ::close(fd);
    return answer;
}

// Runs one command; true when sway answered that every part of it succeeded.
bool run(const QByteArray &command)
{
    const std::optional<QByteArray> reply = request(RunCommand, command);
    return reply && !reply->contains("\"success\": false") && !reply->contains("\"success\":false");
}

// The tree's node that holds the X window, or an empty object.
QJsonObject findWindow(const QJsonObject &node, quint32 x11Window)
{
    if (node.value(QLatin1String("window")).toInteger() == qint64(x11Window))
        return node;
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray()) {
            const QJsonObject found = findWindow(child.toObject(), x11Window);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

// Whether the X window is the last, topmost, of its workspace's floating windows.
bool floatsOnTop(const QJsonObject &node, quint32 x11Window)
{
    const QJsonArray floating = node.value(QLatin1String("floating_nodes")).toArray();
    if (!floating.isEmpty() && !findWindow(floating.last().toObject(), x11Window).isEmpty())
        return true;
    for (const QJsonValue &child : node.value(QLatin1String("nodes")).toArray())
        if (floatsOnTop(child.toObject(), x11Window))
            return true;
    return false;
}
} // namespace

bool available() { return !socketPath().isEmpty(); }

bool moveWindow(quint32 x11Window, QPoint topLeft)
{
    return run("[id=" + QByteArray::number(x11Window) + "] move absolute position " + QByteArray::number(topLeft.x())
               + ' ' + QByteArray::number(topLeft.y()));
}

bool focusWindow(quint32 x11Window) { return run("[id=" + QByteArray::number(x11Window) + "] focus"); }

bool raiseFloating(quint32 x11Window)
{
    const std::optional<QByteArray> tree = request(GetTree, {});
    if (!tree)
        return false;
    const QJsonObject root = QJsonDocument::fromJson(*tree).object();
    const QJsonObject node = findWindow(root, x11Window);
    if (node.value(QLatin1String("type")).toString() != QLatin1String("floating_con"))
        return false;
    if (floatsOnTop(root, x11Window))
        return true;
    // Floating anew puts the window on top of the floating ones without taking the focus; sway
    // then centres it and gives it its default border, so both are put back.
    const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
    const QByteArray border = node.value(QLatin1String("border")).toString().toUtf8();
    QByteArray command = "[id=" + QByteArray::number(x11Window) + "] floating disable, floating enable";
    if (border == "none" || border == "csd")
        command += ", border " + border;
    else if (border == "normal" || border == "pixel")
        command +=
            ", border " + border + ' ' + QByteArray::number(node.value(QLatin1String("current_border_width")).toInt());
    // The node's rect leaves its title bar out; the move places the title bar's top.
    const int titleBar = node.value(QLatin1String("deco_rect")).toObject().value(QLatin1String("height")).toInt();
    command += ", move absolute position " + QByteArray::number(rect.value(QLatin1String("x")).toInt()) + ' '
               + QByteArray::number(rect.value(QLatin1String("y")).toInt() - titleBar);
    return run(command);
}

} // namespace shared::sway
