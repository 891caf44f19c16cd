// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/PanelKeys.h"

#include "gui/veil/WinTransp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace {
// Walks from the widget up through its parents; true when it or any of them is a QMenuBar.
bool inMenuBar(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<QMenuBar *>(w))
            return true;
    return false;
}
} // namespace

PanelKeys::PanelKeys(QWidget &panel, WinTransp &veil) : QObject(&panel), m_panel(panel), m_veil(&veil)
{
    // A filter on the application object sees every object's events before delivery.
    qApp->installEventFilter(this);
}

bool PanelKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The QPointer turns null once the veil is destroyed; keys then pass through untouched.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType() || !m_veil)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != &m_panel || inMenuBar(widget))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The veil's answer decides whether the panel widget still receives the key.
    return type == QEvent::KeyPress ? m_veil->takeKeyPress(key) : m_veil->takeKeyRelease(key);
}
