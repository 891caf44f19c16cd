// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/WindowHintsKeeper.h"

#include "gui/platform/x11/X11Window.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

// winId() creates the native window, so windowHandle() exists for the second filter; the widget
// delivers Show, Move and Resize, and its QWindow also delivers Expose.
WindowHintsKeeper::WindowHintsKeeper(QWidget *window) : QObject(window), m_window(window)
{
    window->winId();
    window->installEventFilter(this);
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(this);
}

void WindowHintsKeeper::setFunctions(const WindowFunctions &functions)
{
    // The functions are kept so that each Show can write them again.
    m_functions = functions;
    m_hasFunctions = true;
    x11::setMotifHints(m_window, m_functions);
}

void WindowHintsKeeper::setClickThrough(bool through)
{
    // An unchanged value sends nothing to the X server.
    if (m_clickThrough == through)
        return;
    m_clickThrough = through;
    if (m_hasFunctions)
        x11::setMotifHints(m_window, m_functions);
    x11::setFrameClickThrough(m_window, through);
}

void WindowHintsKeeper::setWindowType(const char *type)
{
    // Only the pointer is kept: type must stay valid as long as the keeper does, as a string
    // literal does.
    m_type = type;
    x11::setWindowType(m_window, type);
}

bool WindowHintsKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_hasFunctions)
        x11::setMotifHints(m_window, m_functions);
    // Before the map that follows: the window manager reads the type when it takes the window in.
    if (watched == m_window && event->type() == QEvent::Show && m_type)
        x11::setWindowType(m_window, m_type);
    // After a move, a resize or an exposure the frame may be new or have another size, so the hole
    // cut in its input shape is computed again.
    const bool placed =
        event->type() == QEvent::Resize || event->type() == QEvent::Move
        || (event->type() == QEvent::Expose && m_window->windowHandle() && m_window->windowHandle()->isExposed());
    if (placed && m_clickThrough)
        x11::setFrameClickThrough(m_window, true);
    // Never consumes an event.
    return false;
}

} // namespace platform
