// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/ProcessWindows.h"

#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <xcb/xcb.h>

#include <vector>

namespace platform::x11 {

namespace {
using shared::x11::xcbReply;

// The top-level windows under root: the clients the window manager manages (inside its frames),
// or the root's children when no window manager keeps the list.
std::vector<xcb_window_t> topLevels(xcb_connection_t *c, xcb_window_t root, xcb_atom_t clientList)
{
    // Without the client list atom, or when the root lacks a usable list, the root's own children
    // are used instead.
    if (clientList != XCB_ATOM_NONE) {
        // Reads from offset 0 up to 65536 32-bit items, without deleting the property.
        const auto list = xcbReply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
        // A missing property comes back with type none and falls through, as does one of another
        // type or item size.
        if (list && list->type == XCB_ATOM_WINDOW && list->format == 32) {
            const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
            // The value length is in bytes, four per window id: 12 bytes give 3 windows.
            return {windows, windows + xcb_get_property_value_length(list.get()) / 4};
        }
    }
    const auto tree = xcbReply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    // A failed query counts as a screen without top-level windows.
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The windows among these whose _NET_WM_PID is one of processes: every request sent before
// the first reply is read, one round trip for all.
std::vector<xcb_window_t> ofProcesses(xcb_connection_t *c, const std::vector<xcb_window_t> &windows, xcb_atom_t wmPid,
                                      const QList<qint64> &processes)
{
    // Every request goes out before any reply is read, so cookies[i] always belongs to windows[i].
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t window : windows)
        cookies.push_back(xcb_get_property(c, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1));
    std::vector<xcb_window_t> found;
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto pid = xcbReply(xcb_get_property_reply(c, cookies[i], nullptr));
        // Only a single 32-bit CARDINAL counts; it is widened to qint64 to compare with processes,
        // so 4242 matches an entry 4242.
        if (pid && pid->type == XCB_ATOM_CARDINAL && pid->format == 32 && xcb_get_property_value_length(pid.get()) == 4
            && processes.contains(qint64(*static_cast<const quint32 *>(xcb_get_property_value(pid.get())))))
            found.push_back(windows[i]);
    }
    return found;
}

// Viewable means mapped with every ancestor mapped too; a mapped window under an unmapped parent
// does not count.
bool anyViewable(xcb_connection_t *c, const std::vector<xcb_window_t> &windows)
{
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t window : windows)
        cookies.push_back(xcb_get_window_attributes(c, window));
    bool viewable = false;
    for (const xcb_get_window_attributes_cookie_t &cookie : cookies) {
        // Each reply is still read after a viewable one is found, so no cookie is left unanswered.
        const auto attributes = xcbReply(xcb_get_window_attributes_reply(c, cookie, nullptr));
        viewable = viewable || (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE);
    }
    return viewable;
}

} // namespace

// Distinguishes no X11 connection (no value) from no shown window (false).
std::optional<bool> processWindowShown(const QList<qint64> &processes)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!c)
        return std::nullopt;
    if (processes.isEmpty())
        return false;
    const xcb_atom_t wmPid = shared::x11::atom(c, "_NET_WM_PID");
    const xcb_atom_t clientList = shared::x11::atom(c, "_NET_CLIENT_LIST");
    // Without the atom no window can carry a process id, so none can match.
    if (wmPid == XCB_ATOM_NONE)
        return false;
    // Each screen is searched in turn; the first match ends the search.
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(c)); screen.rem; xcb_screen_next(&screen)) {
        if (anyViewable(c, ofProcesses(c, topLevels(c, screen.data->root, clientList), wmPid, processes)))
            return true;
    }
    return false;
}

} // namespace platform::x11
