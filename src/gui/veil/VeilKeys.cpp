// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilKeys.h"

#include "gui/veil/ShapeTool.h"
#include "gui/veil/SpacingTool.h"

#include <QKeyEvent>
#include <QWidget>

VeilKeys::VeilKeys(QWidget *veil, ShapeTool &shape, SpacingTool &spacing, std::function<void(bool)> setSpacingMode)
    : QObject(veil), m_veil(veil), m_shape(shape), m_spacing(spacing), m_setSpacingMode(std::move(setSpacingMode))
{
    // Parented to the veil, and filtering the keys pressed on it.
    veil->installEventFilter(this);
}

bool VeilKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_veil)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // E and R are used up here and go no further.
        if (veilKey(key))
            return true;
        // Whether press used the key or not, the event goes on to the veil's default handling.
        press(key);
    } else if (event->type() == QEvent::KeyRelease) {
        release(static_cast<QKeyEvent *>(event));
    }
    return false;
}

bool VeilKeys::veilKey(const QKeyEvent *event)
{
    // A key from the keypad still counts as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // A held key does not toggle the mode again and again.
    if (mods != Qt::NoModifier || event->isAutoRepeat())
        return false;
    switch (event->key()) {
    case Qt::Key_E:
        m_setSpacingMode(!m_spacing.active());
        return true;
    case Qt::Key_R:
        // Outside the mode, R is no veil key and goes on to press.
        if (!m_spacing.active())
            return false;
        m_spacing.recapture();
        return true;
    default:
        return false;
    }
}

bool VeilKeys::press(QKeyEvent *event)
{
    // Arrows only act on a veil that shows.
    return m_spacing.takeKey(event) || m_shape.takeKeyPress(event, m_veil->isVisible());
}

bool VeilKeys::release(QKeyEvent *event)
{
    // The spacing tool's answer is not heeded, so the shape sees every release.
    m_spacing.takeKey(event);
    return m_shape.takeKeyRelease(event);
}
