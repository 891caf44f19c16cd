// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/X11Window.h"

#include "shared/x11/VeilWindow.h"
#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace platform::x11 {

namespace {
using shared::x11::atom;
using shared::x11::connection;
using shared::x11::xcbReply;

// The screen number of DISPLAY (":0.1" is screen 1), 0 when it names none.
int defaultScreen()
{
    // Takes what follows the first dot after the last colon: "host:10.2" gives 2 and ":0", having
    // no dot, gives 0; an empty DISPLAY, a negative or an unreadable number gives 0 too. Without a
    // colon the dot is searched from the start.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int n = display.mid(dot + 1).toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

// Motif's window-manager hints, as the window managers read them.
enum : uint32_t {
    // The first two flag which of the following fields are set; the Func values are bits of the
    // functions field and the Decor values bits of the decorations field, so equal values in
    // different groups do not clash.
    HintsFunctions = 1u << 0,
    HintsDecorations = 1u << 1,
    FuncResize = 1u << 1,
    FuncMove = 1u << 2,
    FuncMinimize = 1u << 3,
    FuncMaximize = 1u << 4,
    FuncClose = 1u << 5,
    DecorBorder = 1u << 1,
    DecorResizeHandle = 1u << 2,
    DecorTitle = 1u << 3,
    DecorMenu = 1u << 4,
    DecorMinimize = 1u << 5,
    DecorMaximize = 1u << 6,
};
} // namespace

bool available() { return connection() != nullptr; }

void setMotifHints(QWidget *window, const WindowFunctions &f)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Moving, a border, a title and a menu are always granted; resize, minimize and maximize each
    // add their function and their button, close only its function. Example: resize and close give
    // functions 2 | 4 | 32 = 38 and decorations 2 | 4 | 8 | 16 = 30.
    uint32_t functions = FuncMove;
    uint32_t decorations = DecorBorder | DecorTitle | DecorMenu;
    if (f.resize) {
        functions |= FuncResize;
        decorations |= DecorResizeHandle;
    }
    if (f.minimize) {
        functions |= FuncMinimize;
        decorations |= DecorMinimize;
    }
    if (f.maximize) {
        functions |= FuncMaximize;
        decorations |= DecorMaximize;
    }
    if (f.close)
        functions |= FuncClose;
    // Five 32-bit words: flags, functions, decorations, then two left at 0; the property's type is
    // the hints atom itself.
    const uint32_t hints[5] = {HintsFunctions | HintsDecorations, functions, decorations, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), motif, motif, 32, 5, hints);
    xcb_flush(c);
}

void setTransientFor(QWidget *window, QWidget *owner)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto win = xcb_window_t(window->winId());
    const auto parent = xcb_window_t(owner->winId());
    xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
    xcb_flush(c);
}

void setFrameClickThrough(QWidget *window, bool through)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto client = xcb_window_t(window->winId());
    // The client's own size is the hole cut out of each ancestor.
    const auto own = xcbReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    if (!own)
        return;
    const uint16_t width = own->width;
    const uint16_t height = own->height;
    // The client's place inside each ancestor up to the root, the outermost being the frame.
    int x = 0;
    int y = 0;
    xcb_window_t child = client;
    // At most 8 levels; the walk stops at the window whose parent is the root, so only ancestors
    // below the root are shaped, and a client the window manager did not reparent changes nothing.
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree = xcbReply(xcb_query_tree_reply(c, xcb_query_tree(c, child), nullptr));
        if (!tree)
            return;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        if (parent == XCB_NONE || parent == root)
            break;
        const auto g = xcbReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, child), nullptr));
        if (!g)
            return;
        // x and y add up each level's offset and border, giving the client's place inside the
        // current parent: a client at (5, 30) in a borderless frame gets its hole at (5, 30).
        x += g->x + g->border_width;
        y += g->y + g->border_width;
        if (through) {
            const auto a = xcbReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr));
            if (!a)
                return;
            // The input shape is first set to the whole parent, then the client's rectangle is
            // subtracted, so the parent's own borders and title still take clicks.
            const xcb_rectangle_t whole{0, 0, a->width, a->height};
            const xcb_rectangle_t area{int16_t(x), int16_t(y), width, height};
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, parent, 0, 0, 1,
                                 &whole);
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SUBTRACT, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, parent, 0, 0,
                                 1, &area);
        } else {
            // A mask of none gives the parent its default input shape back.
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, parent, 0, 0, XCB_NONE);
        }
        child = parent;
    }
    xcb_flush(c);
}

bool compositorRunning()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // Example: DISPLAY ":0" asks for _NET_WM_CM_S0; an owner other than none means a compositing
    // manager runs.
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S" + QByteArray::number(defaultScreen()));
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto reply = xcbReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_NONE;
}

bool isXWayland()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // Older XWayland lacks its extension but names its RandR outputs XWAYLAND0, XWAYLAND1…
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->name().startsWith(QLatin1String("XWAYLAND")))
            return true;
    static const char Name[] = "XWAYLAND";
    // The length leaves out the string's terminating zero.
    const auto reply = xcbReply(xcb_query_extension_reply(c, xcb_query_extension(c, sizeof(Name) - 1, Name), nullptr));
    return reply && reply->present;
}

void setWindowType(QWidget *window, const char *type)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const xcb_atom_t property = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t first = atom(c, type);
    const xcb_atom_t normal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    if (property == XCB_ATOM_NONE || first == XCB_ATOM_NONE)
        return;
    // Window managers take the first type they know, so normal follows as the fallback; when type
    // is normal itself it is written once.
    const xcb_atom_t types[] = {first, normal};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), property, XCB_ATOM_ATOM, 32,
                        first == normal ? 1 : 2, types);
    xcb_flush(c);
}

void markVeil(QWidget *window)
{
    if (xcb_connection_t *c = connection())
        shared::x11::markVeil(c, xcb_window_t(window->winId()));
}

void flush()
{
    if (xcb_connection_t *c = connection())
        xcb_flush(c);
}

} // namespace platform::x11
