// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/VeilAbove.h"

#include "shared/x11/VeilWindow.h"

#include <QWidget>

#include <xcb/xcb.h>

namespace loupe {

VeilAbove::VeilAbove(QWidget *window, xcb_connection_t *connection, QObject *parent)
    : QObject(parent), m_window(window), m_connection(connection),
      m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &VeilAbove::look);
    m_timer.start();
    look();
}

void VeilAbove::look()
{
    const std::optional<shared::x11::VeilWindow> veil = shared::x11::findVeil(m_connection, m_root);
    const std::uint32_t owner = veil ? veil->client : 0;
    if (owner == m_owner)
        return;
    m_owner = owner;
    const auto self = xcb_window_t(m_window->winId());
    // Removed first: a window manager reads the link anew only when the property comes back.
    xcb_delete_property(m_connection, self, XCB_ATOM_WM_TRANSIENT_FOR);
    if (owner != 0)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, self, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &owner);
    xcb_flush(m_connection);
}

} // namespace loupe
