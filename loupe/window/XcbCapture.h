// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/x11/ShmSegment.h"

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

namespace loupe {

// Reads rectangles of an X window (the root) as Format_RGB32. With MIT-SHM the server writes
// into one segment made at the first grab and reused, grown only for a larger area; without it
// (a remote display, a server without the extension) a plain GetImage.
class XcbCapture {
public:
    XcbCapture(xcb_connection_t *connection, xcb_window_t window);
    XcbCapture(const XcbCapture &) = delete;
    XcbCapture &operator=(const XcbCapture &) = delete;

    // The part of area inside the window; a null image when the server gives nothing or its
    // pixels are not 32-bit true colour.
    QImage grab(const QRect &area);
    bool sharedMemory() const { return m_usable && m_segment.available(); }
    // Stays away from MIT-SHM, as on a display without it.
    void avoidSharedMemory() { m_segment.disable(); }

private:
    void refreshBounds();
    QImage grabShared(const QRect &area);
    QImage grabPlain(const QRect &area);

    xcb_connection_t *m_connection;
    xcb_window_t m_window;
    QRect m_bounds;        // the window's own rectangle
    bool m_usable = false; // 32 bits per pixel, 8-bit channels, little-endian
    shared::x11::ShmSegment m_segment;
};

} // namespace loupe
