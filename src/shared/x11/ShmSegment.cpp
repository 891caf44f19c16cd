// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/x11/ShmSegment.h"
#include "shared/x11/XcbReply.h"

#include <xcb/shm.h>

#include <algorithm>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace shared::x11 {

// Leaves the object unavailable unless the server lists MIT-SHM and also answers a version query.
// No memory is made here: the first reserve call makes the segment.
ShmSegment::ShmSegment(xcb_connection_t *connection) : m_connection(connection)
{
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present)
        return;
    // Only whether a reply came matters, so a failed or refused query leaves MIT-SHM off for this
    // object's lifetime.
    m_available =
        xcbReply(xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr)) != nullptr;
}

ShmSegment::~ShmSegment() { drop(); }

// Undoes reserve in two steps: the server's attachment first, with a flush so the detach request
// goes out at once, then this process's mapping.
void ShmSegment::drop()
{
    if (m_segment) {
        xcb_shm_detach(m_connection, m_segment);
        xcb_flush(m_connection);
        m_segment = 0;
    }
    if (m_memory) {
        shmdt(m_memory);
        m_memory = nullptr;
    }
    m_size = 0;
}

bool ShmSegment::reserve(std::size_t bytes)
{
    if (!m_available)
        return false;
    // A segment is reused while it is large enough and is never shrunk, so a smaller request after
    // a larger one keeps the larger segment.
    if (m_memory && m_size >= bytes)
        return true;
    drop();
    // There is a floor of 256*256*4 = 262144 bytes. A request for 1000 bytes gets 262144, and
    // later requests up to that size reuse it without a new segment.
    const std::size_t size = std::max<std::size_t>(bytes, 256 * 256 * 4);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    // A failed shmget is turned into shmat's own failure value, (void*)-1, so one test below
    // handles both failures.
    void *memory = id < 0 ? reinterpret_cast<void *>(-1) : shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void *>(-1)) {
        if (id >= 0)
            shmctl(id, IPC_RMID, nullptr);
        m_available = false;
        return false;
    }
    const std::uint32_t segment = xcb_generate_id(m_connection);
    // The checked attach waits for the server's verdict, so an error is known before the segment
    // is handed out.
    const auto error =
        xcbReply(xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, segment, std::uint32_t(id), 0)));
    // Marked for removal now: it goes when both sides have let go, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    // The id was already marked for removal, so detaching here is enough for the segment to
    // disappear. MIT-SHM stays off afterwards.
    if (error) {
        shmdt(memory);
        m_available = false;
        return false;
    }
    m_segment = segment;
    m_memory = memory;
    m_size = size;
    return true;
}

} // namespace shared::x11
