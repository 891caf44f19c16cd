// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/LinkLabel.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/System.h"

#include <QMouseEvent>

// The cursor is the window's, not the label's: after a click the arrow shows although the
// pointer is still over the label, until it leaves and comes back.

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    platform::desktop().setWindowArrowCursor(window());
    const QPoint pos = event->position().toPoint();
    // Both bounds inclusive: a release on the right or bottom edge still counts.
    if (pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height())
        emit clicked(platform::system().altKey());
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (isEnabled())
        platform::desktop().setWindowPointingHandCursor(window());
}

void LinkLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (isEnabled())
        platform::desktop().setWindowArrowCursor(window());
}
