// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/SpaceKey.h"

#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <X11/keysym.h>

namespace platform {

SpaceKeyState::SpaceKeyState() = default;

// Looks the space keysym's keycode up once and caches it; a failed lookup leaves 0, so it is not
// tried again. Returns false, leaving *down as it was, without a connection, a keycode or a keymap
// reply.
bool SpaceKeyState::queryX11(bool *down)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!c)
        return false;
    if (m_keycode < 0) {
        m_keycode = 0;
        if (xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c)) {
            // Only the first keycode bound to the keysym is used.
            if (const auto codes = shared::x11::xcbReply(xcb_key_symbols_get_keycode(symbols, XK_space)))
                m_keycode = codes.get()[0];
            xcb_key_symbols_free(symbols);
        }
    }
    if (m_keycode == 0)
        return false;
    // The keymap reply holds one bit per keycode: keycode 65, for example, is bit 1 of byte 8.
    const auto reply = shared::x11::xcbReply(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!reply)
        return false;
    *down = reply->keys[m_keycode / 8] & (1 << (m_keycode % 8));
    return true;
}

bool SpaceKeyState::isDown()
{
    bool down = false;
    if (queryX11(&down))
        return down;
    // The tracker is installed only at the first failed query, so presses made before it are not
    // known and m_tracked starts false; without a QGuiApplication there is no tracker and the
    // answer stays false.
    if (!m_trackerInstalled && qGuiApp) {
        qGuiApp->installEventFilter(this);
        m_trackerInstalled = true;
    }
    return m_tracked;
}

bool SpaceKeyState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeated presses and releases are skipped so the state follows the physical key.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            m_tracked = event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
