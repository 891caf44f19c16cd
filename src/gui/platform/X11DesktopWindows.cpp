// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/X11DesktopWindows.h"

#include "gui/platform/WindowHintsKeeper.h"
#include "gui/platform/X11Window.h"
#include "shared/x11/XcbConnection.h"

#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

WindowHintsKeeper *X11DesktopWindows::hintsOf(QWidget *window)
{
    QPointer<WindowHintsKeeper> &keeper = m_keepers[window];
    if (!keeper)
        keeper = new WindowHintsKeeper(window);
    return keeper;
}

void X11DesktopWindows::setWindowOpacity(QWidget *window, double alpha)
{
    QtDesktopWindows::setWindowOpacity(window, alpha);
    // A change made after mapping reaches the X server only with its next request.
    x11::flush();
}

void X11DesktopWindows::keepAbove(QWidget *floating, QWidget *owner)
{
    QtDesktopWindows::keepAbove(floating, owner);
    // A window manager forgets the link when the owner is unmapped (the veil hidden) and does not
    // look again when it comes back: say it again, on the mapped window too.
    if (floating->isVisible())
        x11::setTransientFor(floating, owner);
}

void X11DesktopWindows::clearWindowTitle(QWidget *window)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!c)
        return;
    const auto win = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    const xcb_atom_t netName = shared::x11::atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = shared::x11::atom(c, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}

void X11DesktopWindows::setWindowFunctions(QWidget *window, const WindowFunctions &functions)
{
    hintsOf(window)->setFunctions(functions);
}

void X11DesktopWindows::setInputTransparent(QWidget *window, bool transparent)
{
    if (!setTransparentForInput(window, transparent))
        return;
    hintsOf(window)->setClickThrough(transparent);
    x11::flush();
}

bool X11DesktopWindows::compositorRunning()
{
    return x11::compositorRunning();
}

} // namespace platform
