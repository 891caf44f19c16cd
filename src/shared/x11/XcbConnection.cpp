// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <QGuiApplication>

namespace shared::x11 {

// Null when no QGuiApplication exists or when Qt's native interface for X11 is absent, that is, on
// other platforms.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Interning with only_if_exists false makes the server create the atom when needed. The call
// blocks for the reply, so each call costs one round trip.
xcb_atom_t atom(xcb_connection_t *connection, QByteArrayView name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, uint16_t(name.size()), name.data());
    const auto reply = xcbReply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace shared::x11
