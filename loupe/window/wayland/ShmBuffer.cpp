// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wayland/ShmBuffer.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace loupe {

ShmBuffer::~ShmBuffer()
{
    dropBuffer();
    dropMemory();
}

// Reuses the current buffer only when format, size and stride all match; any difference destroys
// it and makes a new one from the pool. Stride must cover four bytes per pixel: width 100 needs a
// stride of at least 400.
wl_buffer *ShmBuffer::buffer(wl_shm *shm, std::uint32_t format, int width, int height, int stride)
{
    if (m_buffer && format == m_format && width == m_width && height == m_height && stride == m_stride)
        return m_buffer;
    dropBuffer();
    if (width <= 0 || height <= 0 || stride < width * 4)
        return nullptr;
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    // wl_shm_create_pool takes an int size, so more than INT_MAX bytes is refused.
    if (bytes > std::size_t(INT_MAX) || !ensureMemory(shm, bytes))
        return nullptr;
    m_buffer = wl_shm_pool_create_buffer(m_pool, 0, width, height, stride, format);
    if (!m_buffer)
        return nullptr;
    m_format = format;
    m_width = width;
    m_height = height;
    m_stride = stride;
    return m_buffer;
}

bool ShmBuffer::ensureMemory(wl_shm *shm, std::size_t bytes)
{
    // Memory is only grown: a smaller request keeps the larger pool.
    if (m_pool && bytes <= m_size)
        return true;
    dropMemory();
    const int fd = memfd_create("veilometer-loupe", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return false;
    int status;
    // Retried on EINTR, so a signal arriving during ftruncate does not fail the allocation.
    do
        status = ftruncate(fd, off_t(bytes));
    while (status < 0 && errno == EINTR);
    void *memory = status == 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    // The compositor may keep the pool as long as it likes; a shrink would fault its writes.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK);
    m_fd = fd;
    m_memory = memory;
    m_size = bytes;
    m_pool = wl_shm_create_pool(shm, m_fd, int(bytes));
    return m_pool != nullptr;
}

void ShmBuffer::dropBuffer()
{
    if (m_buffer)
        wl_buffer_destroy(m_buffer);
    m_buffer = nullptr;
    // Clearing the shape means the next buffer call never matches a destroyed buffer.
    m_width = m_height = m_stride = 0;
}

void ShmBuffer::dropMemory()
{
    dropBuffer();
    if (m_pool)
        wl_shm_pool_destroy(m_pool);
    if (m_memory)
        munmap(m_memory, m_size);
    if (m_fd >= 0)
        close(m_fd);
    m_pool = nullptr;
    m_memory = nullptr;
    m_size = 0;
    m_fd = -1;
}

} // namespace loupe
