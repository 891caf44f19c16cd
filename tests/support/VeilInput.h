// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <QPoint>

class QWidget;

namespace veiltest {

// A mouse event sent to any widget by hand, as the window system sends it: the left button for a
// press, a double-click or a release, none for a move; buttons are those held once it is handled.
void sendMouse(QWidget &widget, QEvent::Type type, QPointF p, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {});
// One event of a left click with no key held: the button is held until the release.
void sendMouse(QWidget &widget, QEvent::Type type, QPointF p);
// The pointer entering (at its top-left corner) or leaving the widget.
void sendCrossing(QWidget &widget, bool enter);

// The platform delivers what is pending, such as the repaint the last request asked for.
void settle();

// Left-button mouse events sent to the veil by hand: QTest takes the point (0, 0) for "the
// widget's centre". They carry the keys held in the platform double (alt, shift, ctrl) as
// their modifiers; a change of its space field goes first as a key event.
void press(QPoint p);
void dragTo(QPoint p); // moved with the button down
void release(QPoint p);
void hover(QPoint p); // moved with no button down

// A whole drag, shown before anything else happens.
void drawShape(QPoint from, QPoint to);

} // namespace veiltest
