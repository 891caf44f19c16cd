// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/SpaceKey.h"

#include "shared/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace platform {

SpaceKeyState::SpaceKeyState() = default;

bool SpaceKeyState::queryX11(bool *down)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!c)
        return false;
    if (m_keycode < 0) {
        m_keycode = 0;
        if (xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c)) {
            if (xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, XK_space)) {
                m_keycode = codes[0];
                std::free(codes);
            }
            xcb_key_symbols_free(symbols);
        }
    }
    if (m_keycode == 0)
        return false;
    xcb_query_keymap_reply_t *reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!reply)
        return false;
    *down = reply->keys[m_keycode / 8] & (1 << (m_keycode % 8));
    std::free(reply);
    return true;
}

bool SpaceKeyState::isDown()
{
    bool down = false;
    if (queryX11(&down))
        return down;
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
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            m_tracked = event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
