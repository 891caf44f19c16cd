// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

namespace shared::x11 {

// One MIT-SHM segment seen by both this process and the X server, made at first use and
// grown only when asked for more.
class ShmSegment {
public:
    explicit ShmSegment(xcb_connection_t *connection);
    ~ShmSegment();
    ShmSegment(const ShmSegment &) = delete;
    ShmSegment &operator=(const ShmSegment &) = delete;

    // Whether the server offers the extension at all.
    bool available() const { return m_available; }
    // At least bytes long; false when the server cannot attach it (a remote display), after
    // which the segment stays unavailable.
    bool reserve(std::size_t bytes);
    // Stays away from MIT-SHM from now on, as on a display without it.
    void disable()
    {
        drop();
        m_available = false;
    }
    std::uint32_t id() const { return m_segment; }
    const std::uint8_t *data() const { return static_cast<const std::uint8_t *>(m_memory); }
    std::size_t size() const { return m_size; }

private:
    void drop();

    xcb_connection_t *m_connection;
    bool m_available = false;
    std::uint32_t m_segment = 0;
    void *m_memory = nullptr;
    std::size_t m_size = 0;
};

} // namespace shared::x11
