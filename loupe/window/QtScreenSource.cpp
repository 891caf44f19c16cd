// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/QtScreenSource.h"

#include "logic/Layout.h"

#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

namespace loupe {

// Takes Qt's X connection and the first screen's root window only when a connection exists and its
// setup lists at least one screen; otherwise m_connection stays null and m_root 0, and every
// method falls back to Qt alone.
QtScreenSource::QtScreenSource()
{
    if (xcb_connection_t *connection = shared::x11::connection()) {
        const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        if (it.rem > 0) {
            m_connection = connection;
            m_root = it.data->root;
        }
    }
}

QPoint QtScreenSource::pointer() const { return QCursor::pos(); }

QPoint QtScreenSource::devicePointer() const
{
    if (m_connection) {
        // The root window's coordinates are device pixels whatever Qt's scaling.
        const auto reply = shared::x11::xcbReply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, xcb_window_t(m_root)), nullptr));
        if (reply)
            return QPoint(reply->root_x, reply->root_y);
    }
    // Used when there is no X connection or the pointer query fails: Qt's logical position is
    // scaled to device pixels on the screen under it, and returned unchanged between screens.
    const QPoint logical = QCursor::pos();
    const auto screen = screenAt(logical);
    return screen ? toDevice(logical, screen->logical, screen->ratio) : logical;
}

void QtScreenSource::movePointer(QPoint deviceDelta)
{
    // The deltas are cast to 16 bits, as the warp request takes them.
    if (m_connection) {
        // A relative warp: the X server keeps the pointer on the desktop.
        xcb_warp_pointer(m_connection, XCB_NONE, XCB_NONE, 0, 0, 0, 0, qint16(deviceDelta.x()),
                         qint16(deviceDelta.y()));
        xcb_flush(m_connection);
        return;
    }
    // Without X the delta is added to Qt's cursor position.
    QCursor::setPos(QCursor::pos() + deviceDelta);
}

std::optional<ScreenInfo> QtScreenSource::screenAt(QPoint position) const
{
    const QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen)
        return std::nullopt;
    return ScreenInfo{screen->geometry(), screen->devicePixelRatio(), screen->refreshRate()};
}

QImage QtScreenSource::grab(const QRect &device, const ScreenInfo &info)
{
    // The screen is found again from the centre of the given screen's logical rectangle; none
    // there, or an empty area, gives a null image.
    QScreen *screen = QGuiApplication::screenAt(info.logical.center());
    if (!screen || device.isEmpty())
        return {};
    // plan.logical is the area asked of Qt; plan.crop is where the wanted device rectangle starts
    // inside the picture Qt returns.
    const GrabPlan plan = grabPlan(device, info.ratio);
    QRect asked = plan.logical;
    // Without a root window id the screen's own coordinates are the only ones Qt takes.
    if (m_root == 0)
        asked.translate(-screen->geometry().topLeft());
    const QPixmap pixmap = screen->grabWindow(WId(m_root), asked.x(), asked.y(), asked.width(), asked.height());
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage();
    // Callers are promised Format_RGB32, whatever format the pixmap converts to.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // The picture carries no scale from the grab: its pixels are taken as plain device pixels.
    image.setDevicePixelRatio(1);
    // No offset and the right size already: the picture is returned without a copy.
    if (plan.crop.isNull() && image.size() == device.size())
        return image;
    // Cuts the wanted rectangle out of the larger grab, e.g. a crop of (1,0) drops the picture's
    // first column.
    return image.copy(QRect(plan.crop, device.size()));
}

} // namespace loupe
