// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/XcbCapture.h"

#include "shared/x11/XcbReply.h"

#include <xcb/shm.h>

#include <algorithm>
#include <cstring>

namespace loupe {

using shared::x11::XcbReply;
using shared::x11::xcbReply;

namespace {

// Copies a Z-pixmap of 32-bit pixels into an image of its own: the buffer is reused by the
// next grab.
QImage copyPixels(const std::uint8_t *data, std::size_t bytes, QSize size)
{
    // Rows are 4 bytes a pixel; e.g. a 9x9 area needs 324 bytes, and fewer bytes give a null
    // image.
    const qsizetype stride = qsizetype(size.width()) * 4;
    if (bytes < std::size_t(stride) * std::size_t(size.height()))
        return {};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), data + y * stride, std::size_t(stride));
    return image;
}

} // namespace

// If the geometry cannot be read, m_bounds stays empty and m_usable false, so every grab is null.
XcbCapture::XcbCapture(xcb_connection_t *connection, xcb_window_t window)
    : m_connection(connection), m_window(window), m_segment(connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    XcbReply<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    if (!geometry)
        return;
    // The window's size at construction; refreshBounds updates it when a shared grab fails.
    m_bounds = QRect(0, 0, geometry->width, geometry->height);
    // The pixels are copied as they come: only the usual 24- or 32-bit true colour with 32 bits
    // a pixel in the host's order is taken.
    bool fourBytes = false;
    // fourBytes ends as the answer of the last format listed for the window's depth.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == geometry->depth)
            fourBytes = f.data->bits_per_pixel == 32;
    bool rgb = false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        // Only the screen whose root is this window is read for its root visual.
        if (s.data->root != window)
            continue;
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == s.data->root_visual)
                    rgb = v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    }
    // Every condition must hold, or grab gives null images for good.
    m_usable = fourBytes && rgb && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST
               && (geometry->depth == 24 || geometry->depth == 32);
}

void XcbCapture::refreshBounds()
{
    XcbReply<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr)};
    if (geometry)
        m_bounds = QRect(0, 0, geometry->width, geometry->height);
}

QImage XcbCapture::grab(const QRect &area)
{
    // The area is clipped to the window; e.g. (-5,-5) sized 20x20 becomes (0,0) sized 15x15, and
    // an area wholly outside gives a null image.
    const QRect wanted = area & m_bounds;
    if (!m_usable || wanted.isEmpty())
        return {};
    // A segment the server cannot attach (a remote display) leaves the plain request for good.
    if (m_segment.reserve(std::size_t(wanted.width()) * std::size_t(wanted.height()) * 4)) {
        // Shared memory is tried whenever the segment holds the area's 4 bytes a pixel.
        QImage image = grabShared(wanted);
        if (!image.isNull())
            return image;
        // The screen may have shrunk (RandR): the area is clipped to its new size.
        refreshBounds();
        // The original area is clipped anew against the refreshed bounds, not the old clip.
        return grabPlain(area & m_bounds);
    }
    // Without a segment every grab goes through the plain request, the pixels coming in the reply.
    return grabPlain(wanted);
}

QImage XcbCapture::grabShared(const QRect &area)
{
    xcb_generic_error_t *error = nullptr;
    // All planes are asked for, written at offset 0 of the segment.
    XcbReply<xcb_shm_get_image_reply_t> reply{
        xcb_shm_get_image_reply(m_connection,
                                xcb_shm_get_image(m_connection, m_window, std::int16_t(area.x()),
                                                  std::int16_t(area.y()), std::uint16_t(area.width()),
                                                  std::uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                  m_segment.id(), 0),
                                &error)};
    xcbReply(error);
    if (!reply)
        return {};
    // At most the segment's size is read, whatever the reply claims; copyPixels rejects it if that
    // is too little.
    return copyPixels(m_segment.data(), std::min<std::size_t>(reply->size, m_segment.size()), area.size());
}

QImage XcbCapture::grabPlain(const QRect &area)
{
    xcb_generic_error_t *error = nullptr;
    XcbReply<xcb_get_image_reply_t> reply{
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, std::int16_t(area.x()),
                                          std::int16_t(area.y()), std::uint16_t(area.width()),
                                          std::uint16_t(area.height()), ~0u),
                            &error)};
    xcbReply(error);
    if (!reply)
        return {};
    // The reply owns the pixels, so they are copied before it is freed at return.
    return copyPixels(xcb_get_image_data(reply.get()), std::size_t(xcb_get_image_data_length(reply.get())),
                      area.size());
}

} // namespace loupe
