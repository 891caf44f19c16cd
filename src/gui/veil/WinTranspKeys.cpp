// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "core/veil/Nudge.h"

#include <QKeyEvent>

namespace {
bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

void WinTransp::keyPressEvent(QKeyEvent *event)
{
    // The spacing mode's own keys, on the veil alone and without modifiers (Ctrl+E is the menu's).
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && !event->isAutoRepeat()) {
        if (event->key() == Qt::Key_E) {
            setSpacingMode(!m_spacing);
            return;
        }
        if (event->key() == Qt::Key_R && m_spacing) {
            captureBeneath();
            redrawSpans();
            return;
        }
    }
    takeKeyPress(event);
    // The key goes on to the default handling as well.
    QWidget::keyPressEvent(event);
}

void WinTransp::keyReleaseEvent(QKeyEvent *event)
{
    takeKeyRelease(event);
    QWidget::keyReleaseEvent(event);
}

bool WinTransp::takeKeyPress(QKeyEvent *event)
{
    if (takeSpacingKey(event))
        return true;
    const int key = event->key();
    if (key == Qt::Key_Space) {
        // X repeats a held key as release and press pairs: only the first press counts.
        if (!event->isAutoRepeat())
            m_spaceDown = true;
        return true;
    }
    if (key == Qt::Key_Escape && MouseDwn) {
        cancelDrag();
        return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
        if (!MouseDwn && DrapDess)
            EffDessForm(PaintRequest::erase());
        return true;
    }
    if (isArrow(key)) {
        // Ctrl and the logo key with an arrow belong to others (the window manager, the desktop).
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            nudge(key, event->modifiers());
        return true;
    }
    return false;
}

bool WinTransp::takeKeyRelease(QKeyEvent *event)
{
    takeSpacingKey(event);
    if (event->key() != Qt::Key_Space)
        return false;
    if (!event->isAutoRepeat())
        m_spaceDown = false;
    return true;
}

void WinTransp::cancelDrag()
{
    // For the program the drag is over: the moves and the release still to come draw nothing.
    MouseDwn = false;
    EffDessForm(PaintRequest::erase());
}

void WinTransp::nudge(int key, Qt::KeyboardModifiers modifiers)
{
    // Every earlier request has already been carried out: the arrow builds on the shape as it is.
    if (MouseDwn || !DrapDess || !isVisible())
        return;
    const int step = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 1;
    const int dx = key == Qt::Key_Right ? step : key == Qt::Key_Left ? -step : 0;
    const int dy = key == Qt::Key_Down ? step : key == Qt::Key_Up ? -step : 0;
    if (modifiers.testFlag(Qt::AltModifier))
        EffDessForm(Veil::nudgeSize(m_shape, MemX, MemY, dx, dy));
    else
        EffDessForm(Veil::nudgeMove(m_shape, dx, dy));
}
