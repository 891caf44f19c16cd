// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/x11/BeneathPlan.h"
#include "shared/x11/ShmSegment.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <vector>

namespace shared::x11 {

// The screen as it would look without the veil. Under a compositing manager every top-level
// window keeps its own pixels off screen, so an area can be rebuilt from the windows that lie in
// it, bottom to top, leaving the veil out: its colours are then the desktop's, not their blend
// with the veil. The desktop's background comes from the root's background pixmap when one is
// published (_XROOTPMAP_ID, _XSETROOT_ID), else from the root window where no window covers it.
class BeneathCapture {
public:
    BeneathCapture(xcb_connection_t *connection, xcb_window_t root);
    BeneathCapture(const BeneathCapture &) = delete;
    BeneathCapture &operator=(const BeneathCapture &) = delete;

    // The area, in root coordinates, as Format_RGB32; a null image when there is nothing to
    // leave out (no compositing manager, no veil shown) or the windows cannot be read: the
    // screen as it is then says the same.
    QImage grab(const QRect &area);
    // Plain GetImage requests from now on, as on a display without MIT-SHM.
    void avoidSharedMemory() { m_segment.disable(); }
    // The frame of the veil left out by the last grab, XCB_NONE when it composed nothing.
    xcb_window_t veilFrame() const { return m_veilFrame; }

private:
    struct Fetch {
        xcb_drawable_t drawable;
        QRect rect;    // in root coordinates
        QPoint origin; // the drawable's origin in root coordinates
        QRegion clip;
        bool blend;
        std::size_t offset = 0;
    };
    std::vector<Fetch> fetches(const BeneathPlan &plan, const std::vector<StackedWindow> &stack,
                               xcb_pixmap_t background);
    // The pixels of each, in the same order; a null image for one the server refused.
    std::vector<QImage> read(std::vector<Fetch> &list);
    xcb_pixmap_t backgroundPixmap(xcb_get_property_cookie_t first, xcb_get_property_cookie_t second);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    QRect m_rootRect;
    bool m_usable = false;
    std::uint32_t m_serverIds = 0; // the bits that name the client owning a resource
    xcb_atom_t m_compositorSelection = XCB_ATOM_NONE;
    xcb_atom_t m_rootPixmapAtoms[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
    ShmSegment m_segment;

    // What the last grabs found, kept while the root's children stay the same.
    std::vector<xcb_window_t> m_children;
    QElapsedTimer m_sinceSearch;
    QElapsedTimer m_idle; // since the last grab found nothing to leave out
    xcb_window_t m_veil = XCB_NONE;
    xcb_window_t m_veilFrame = XCB_NONE;
    xcb_pixmap_t m_pixmap = XCB_NONE;
    QRect m_pixmapRect;
};

} // namespace shared::x11
