// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <xcb/xcb.h>

// The X server as Qt's xcb platform holds it, for the requests Qt has no call for.
namespace shared::x11 {

// Qt's connection; null before the GUI application exists and on any platform but xcb.
xcb_connection_t *connection();

// The atom of that name, made when the server has none yet; XCB_ATOM_NONE when the server
// does not answer.
xcb_atom_t atom(xcb_connection_t *connection, QByteArrayView name);

} // namespace shared::x11
