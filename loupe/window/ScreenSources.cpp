// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/ScreenSources.h"

#include "window/QtScreenSource.h"
#include "window/X11ScreenSource.h"

#include "shared/x11/XcbConnection.h"

namespace loupe {

// When shared::x11::connection() gives a connection, the X11 source works on it; with none, Qt's
// screen grabs serve instead.
std::unique_ptr<ScreenSource> sessionScreenSource()
{
    if (xcb_connection_t *connection = shared::x11::connection())
        return std::make_unique<X11ScreenSource>(connection);
    return std::make_unique<QtScreenSource>();
}

} // namespace loupe
