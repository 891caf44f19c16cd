// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/x11/VeilWindow.h"
#include "shared/x11/XcbReply.h"

#include "shared/x11/XcbConnection.h"

#include <memory>
#include <vector>

namespace shared::x11 {

namespace {

// Lists the children in the order the server returns them, which for QueryTree is bottom to top. A
// failed request gives an empty list.
std::vector<xcb_window_t> children(xcb_connection_t *c, xcb_query_tree_cookie_t cookie)
{
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, cookie, nullptr));
    if (!tree)
        return {};
    const xcb_window_t *ids = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(ids, ids + xcb_query_tree_children_length(tree.get()));
}

// True only for a 32-bit CARDINAL whose first value is 1. An absent property comes back with type
// None and counts as unmarked.
bool marked(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    return reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
           && xcb_get_property_value_length(reply.get()) >= 4
           && *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get())) == 1;
}

} // namespace

// Does nothing when the atom cannot be interned. Otherwise the property is replaced with a single
// 32-bit 1 and flushed so the server has it at once.
void markVeil(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t property = atom(connection, VeilProperty);
    if (property == XCB_ATOM_NONE)
        return;
    const std::uint32_t one = 1;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &one);
    xcb_flush(connection);
}

std::optional<VeilWindow> findVeil(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_atom_t property = atom(c, VeilProperty);
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    // The root's children come bottom to top, so the index order of viewable, and of each level
    // built from it, follows stacking.
    const std::vector<xcb_window_t> top = children(c, xcb_query_tree(c, root));
    // Every request of a level is sent before the first answer is read: three round trips in all.
    std::vector<xcb_get_window_attributes_cookie_t> states;
    for (xcb_window_t w : top)
        states.push_back(xcb_get_window_attributes(c, w));
    std::vector<xcb_window_t> viewable;
    for (std::size_t i = 0; i < top.size(); ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, states[i], nullptr));
        // Windows whose attributes cannot be read are dropped along with unmapped and unviewable
        // ones. At depth 0 only viewable frames are searched.
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
            viewable.push_back(top[i]);
    }

    // (frame, window) pairs, looked at level by level.
    std::vector<std::pair<xcb_window_t, xcb_window_t>> level;
    for (xcb_window_t w : viewable)
        level.emplace_back(w, w);
    // Depth 0 tests the root's viewable children themselves, depth 1 their children, and depth 2
    // their grandchildren. No tree is queried at depth 2 because no deeper level follows.
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_get_property_cookie_t> marks;
        std::vector<xcb_query_tree_cookie_t> trees;
        // Each pair carries its top-level frame down the levels, so a marked grandchild is still
        // reported with the root child that holds it.
        for (const auto &[frame, w] : level) {
            // A length of one 32-bit unit is enough: marked reads only the first value.
            marks.push_back(xcb_get_property(c, false, w, property, XCB_ATOM_CARDINAL, 0, 1));
            if (depth < 2)
                trees.push_back(xcb_query_tree(c, w));
        }
        std::optional<VeilWindow> found;
        // The topmost wins: the root's children come bottom to top.
        for (std::size_t i = 0; i < level.size(); ++i)
            if (marked(c, marks[i]))
                found = VeilWindow{level[i].first, level[i].second};
        // Every tree reply of this level is collected even when a match was found, so none of the
        // requests sent here is left with an unread reply.
        std::vector<std::pair<xcb_window_t, xcb_window_t>> next;
        for (std::size_t i = 0; i < trees.size(); ++i)
            for (xcb_window_t child : children(c, trees[i]))
                next.emplace_back(level[i].first, child);
        // A match at a shallower level ends the search, even if a window deeper down is also
        // marked.
        if (found)
            return found;
        level = std::move(next);
    }
    // No viewable root child holds a marked window within the three levels searched.
    return std::nullopt;
}

} // namespace shared::x11
