// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;
struct wl_shm_pool;

namespace loupe {

// A wl_buffer in anonymous shared memory (memfd), kept between frames: remade only when the
// compositor asks for another size or format, its memory only grown.
class ShmBuffer {
public:
    ShmBuffer() = default;
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer &) = delete;
    ShmBuffer &operator=(const ShmBuffer &) = delete;

    // A buffer of that shape, or null when memory or the compositor refuse.
    wl_buffer *buffer(wl_shm *shm, std::uint32_t format, int width, int height, int stride);
    const unsigned char *pixels() const { return static_cast<const unsigned char *>(m_memory); }

private:
    bool ensureMemory(wl_shm *shm, std::size_t bytes);
    void dropBuffer();
    void dropMemory();

    int m_fd = -1;
    void *m_memory = nullptr;
    std::size_t m_size = 0;
    wl_shm_pool *m_pool = nullptr;
    wl_buffer *m_buffer = nullptr;
    std::uint32_t m_format = 0;
    int m_width = 0, m_height = 0, m_stride = 0;
};

} // namespace loupe
