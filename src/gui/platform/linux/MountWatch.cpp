// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/linux/MountWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

MountWatch::MountWatch() : m_fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}

MountWatch::~MountWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool MountWatch::changed()
{
    if (m_fd < 0)
        return true;
    pollfd watched{m_fd, POLLPRI, 0};
    // The poll itself takes the event: the next one waits for the next change.
    const bool event = ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLPRI | POLLERR));
    if (m_first) {
        m_first = false;
        return true;
    }
    return event;
}

} // namespace platform
