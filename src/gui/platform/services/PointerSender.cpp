// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/PointerSender.h"

#include "shared/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

// With an empty folder or an address too long for sun_path, m_fd stays -1 and every send() returns
// at once.
PointerSender::PointerSender(const QString &folder, QObject *parent) : QObject(parent)
{
    if (folder.isEmpty())
        return;
    m_path = QDir(folder).filePath(shared::pointerSocketName());
    m_address = QFile::encodeName(m_path);
    // The path must leave room for a zero byte after it in sun_path, which the zeroed address in
    // send() supplies.
    if (m_address.size() >= int(sizeof(sockaddr_un::sun_path)))
        return;
    // Unbound and non-blocking: it only sends, and a full queue at the loupe fails the send
    // instead of stalling the GUI thread.
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

PointerSender::PointerSender(QObject *parent) : PointerSender(shared::privateRuntimeFolder().path, parent) {}

PointerSender::~PointerSender()
{
    // A pointer still shown for an ending program is taken away before the socket closes.
    pointerAway();
    if (m_fd >= 0)
        ::close(m_fd);
}

void PointerSender::pointerAt(QPoint device)
{
    // Qt may deliver a move that did not move by a device pixel.
    if (m_over && device == m_last)
        return;
    // The report is recorded as sent even when the datagram is dropped.
    m_over = true;
    m_last = device;
    send(shared::PointerMessage::at(device));
}

void PointerSender::pointerAway()
{
    // One "away" per stay over the veil; repeats stop here.
    if (!m_over)
        return;
    m_over = false;
    send(shared::PointerMessage::away());
}

void PointerSender::send(const shared::PointerMessage &message)
{
    if (m_fd < 0)
        return;
    // Zeroed before the copy, so the path in sun_path always ends with a zero byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_address.constData(), size_t(m_address.size()));
    const QByteArray datagram = shared::encodePointerMessage(message);
    // ENOENT, ECONNREFUSED (no loupe), EAGAIN (its queue is full): dropped, never retried.
    [[maybe_unused]] const ssize_t sent =
        ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr *>(&address), socklen_t(sizeof(address)));
}

} // namespace platform
