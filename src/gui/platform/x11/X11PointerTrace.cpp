// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/X11PointerTrace.h"

#include "shared/x11/XcbConnection.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cmath>

namespace platform {

// The opcode stays -1 without a connection or the XInput extension, so no generic event matches it
// later.
X11PointerTrace::X11PointerTrace()
{
    if (xcb_connection_t *c = shared::x11::connection()) {
        const xcb_query_extension_reply_t *xi = xcb_get_extension_data(c, &xcb_input_id);
        if (xi && xi->present)
            m_xinputOpcode = xi->major_opcode;
    }
}

bool X11PointerTrace::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Clearing the high bit lets events sent with SendEvent count as well.
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_GE_GENERIC) {
        const auto *ge = static_cast<const xcb_ge_generic_event_t *>(message);
        if (int(ge->extension) != m_xinputOpcode)
            return false;
        if (ge->event_type == XCB_INPUT_MOTION || ge->event_type == XCB_INPUT_BUTTON_PRESS
            || ge->event_type == XCB_INPUT_BUTTON_RELEASE) {
            // Same layout for the three; the position is 16.16 fixed point, taken as Qt takes it.
            const auto *xi = static_cast<const xcb_input_button_press_event_t *>(message);
            // Example: a raw 688128 is 10.5 and gives 10; a raw -32768 is -0.5 and gives -1, where
            // a cast alone would give 0.
            record(xi->event, xi->time,
                   QPoint(int(std::floor(xi->event_x / 65536.0)), int(std::floor(xi->event_y / 65536.0))),
                   QPoint(int(std::floor(xi->root_x / 65536.0)), int(std::floor(xi->root_y / 65536.0))));
        }
    } else if (type == XCB_MOTION_NOTIFY) {
        const auto *m = static_cast<const xcb_motion_notify_event_t *>(message);
        record(m->event, m->time, QPoint(m->event_x, m->event_y), QPoint(m->root_x, m->root_y));
    } else if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        const auto *b = static_cast<const xcb_button_press_event_t *>(message);
        record(b->event, b->time, QPoint(b->event_x, b->event_y), QPoint(b->root_x, b->root_y));
    }
    // Returns false for every event, so Qt still handles each one.
    return false;
}

// A ring of 16: m_next is the slot written next, and once 16 are kept the oldest is overwritten;
// m_count stops at 16.
void X11PointerTrace::record(quint32 window, quint32 time, QPoint device, QPoint root)
{
    m_seen[size_t(m_next)] = {window, time, device, root};
    m_next = (m_next + 1) % int(m_seen.size());
    m_count = qMin(m_count + 1, int(m_seen.size()));
}

// Walks from the newest event back; window and server time must match, then the device position
// divided by ratio must lie within one logical pixel of Qt's. Example at ratio 2: device (101, 40)
// is (50.5, 20), within reach of Qt's (50, 20). A ratio of zero or less returns none before any
// division.
std::optional<QPoint> X11PointerTrace::devicePosition(quint32 window, quint32 time, QPointF logical, qreal ratio) const
{
    if (ratio <= 0)
        return std::nullopt;
    for (int i = 1; i <= m_count; ++i) {
        // Adding the size keeps the left side non-negative: with m_next 0, i = 1 reads slot 15.
        const Seen &s = m_seen[size_t((m_next - i + int(m_seen.size())) % int(m_seen.size()))];
        if (s.window != window || s.time != time)
            continue;
        // The event Qt delivers: its logical position lies within a logical pixel of ours.
        if (std::abs(s.device.x() / ratio - logical.x()) < 1 && std::abs(s.device.y() / ratio - logical.y()) < 1)
            return s.device;
    }
    return std::nullopt;
}

std::optional<QPoint> X11PointerTrace::deviceOrigin(quint32 window) const
{
    for (int i = 1; i <= m_count; ++i) {
        const Seen &s = m_seen[size_t((m_next - i + int(m_seen.size())) % int(m_seen.size()))];
        // Root position minus window-relative position is the window's origin on the root: root
        // (300, 200) and device (50, 20) give (250, 180).
        if (s.window == window)
            return s.root - s.device;
    }
    // None when no event on the window is among the last 16 kept.
    return std::nullopt;
}

} // namespace platform
