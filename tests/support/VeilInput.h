// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>

namespace veiltest {

// The platform delivers what is pending, such as the repaint the last request asked for.
void settle();

// Left-button mouse events sent to the veil by hand: QTest takes the point (0, 0) for "the
// widget's centre". They carry the keys held in the platform double (alt, shift, ctrl) as
// their modifiers; a change of its space field goes first as a key event.
void press(QPoint p);
void dragTo(QPoint p);   // moved with the button down
void release(QPoint p);
void hover(QPoint p);    // moved with no button down

// A whole drag, shown before anything else happens.
void drawShape(QPoint from, QPoint to);

} // namespace veiltest
