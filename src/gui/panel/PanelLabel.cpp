// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/PanelLabel.h"

#include <QMouseEvent>

void PanelLabel::showText(const QString &text)
{
    if (text != QLabel::text())
        setText(text);
}

void PanelLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Accepted, so the press does not reach the parent; the position is in the label's own
    // coordinates.
    emit mouseDown(event->position().toPoint());
}

void PanelLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release may lie outside the label, as it still comes here after a drag.
    emit mouseUp(event->position().toPoint());
}
