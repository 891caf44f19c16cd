// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/X11ScreenSource.h"

#include "window/XcbCapture.h"

#include "shared/x11/BeneathCapture.h"
#include "shared/x11/XcbReply.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

namespace loupe {

// The connection must have a root window; the first screen's root is shared by both capture paths.
X11ScreenSource::X11ScreenSource(xcb_connection_t *connection)
    : m_connection(connection), m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      m_capture(std::make_unique<XcbCapture>(connection, m_root)),
      m_beneath(std::make_unique<shared::x11::BeneathCapture>(connection, m_root))
{
}

X11ScreenSource::~X11ScreenSource() = default;

QPoint X11ScreenSource::pointer() const { return QCursor::pos(); }

QPoint X11ScreenSource::devicePointer() const
{
    // The root window's coordinates are device pixels whatever Qt's scaling.
    const auto reply =
        shared::x11::xcbReply(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    // A failed query falls back to Qt's logical position, which on a scaled screen is not in
    // device pixels.
    if (!reply)
        return QCursor::pos();
    return QPoint(reply->root_x, reply->root_y);
}

// The deltas are cast to 16 bits, as the warp request takes them.
void X11ScreenSource::movePointer(QPoint deviceDelta)
{
    // A relative warp: the X server keeps the pointer on the desktop.
    xcb_warp_pointer(m_connection, XCB_NONE, XCB_NONE, 0, 0, 0, 0, qint16(deviceDelta.x()), qint16(deviceDelta.y()));
    xcb_flush(m_connection);
}

std::optional<ScreenInfo> X11ScreenSource::screenAt(QPoint position) const
{
    const QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen)
        return std::nullopt;
    return ScreenInfo{screen->geometry(), screen->devicePixelRatio(), screen->refreshRate()};
}

// The screen is not needed: the root window's coordinates already are desktop device pixels.
QImage X11ScreenSource::grab(const QRect &device, const ScreenInfo &)
{
    // The picture rebuilt from beneath the veil comes first; a null one sends the grab to the root
    // window.
    QImage beneath = m_beneath->grab(device);
    // Recorded at each grab, so beneathVeil() describes the last one only.
    m_beneathVeil = !beneath.isNull();
    return m_beneathVeil ? beneath : m_capture->grab(device);
}

bool X11ScreenSource::sharedMemory() const { return m_capture->sharedMemory(); }

} // namespace loupe
