// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VeilInput.h"

#include "TestMain.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace veiltest {

namespace {
// The keys the test holds in the platform double, as X reports them: Alt, Shift and Ctrl in the
// pointer event's own state, the space bar as a key event when it goes down or up.
Qt::KeyboardModifiers heldModifiers()
{
    const platform::FakePlatform &fake = veiltest::fake();
    Qt::KeyboardModifiers m;
    m.setFlag(Qt::AltModifier, fake.alt);
    m.setFlag(Qt::ShiftModifier, fake.shift);
    m.setFlag(Qt::ControlModifier, fake.ctrl);
    return m;
}

void sendSpaceChange()
{
    WinTransp &veil = veiltest::veil();
    const bool space = veiltest::fake().space;
    if (space == veil.spaceHeld())
        return;
    QKeyEvent key(space ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, heldModifiers(), u" "_s);
    QApplication::sendEvent(&veil, &key);
}

void sendToVeil(QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    sendSpaceChange();
    sendMouse(veiltest::veil(), type, p, buttons, heldModifiers());
}
} // namespace

void sendMouse(QWidget &widget, QEvent::Type type, QPointF p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, widget.mapToGlobal(p), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void sendMouse(QWidget &widget, QEvent::Type type, QPointF p)
{
    sendMouse(widget, type, p, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
}

void sendCrossing(QWidget &widget, bool enter)
{
    if (enter) {
        const QPointF at(2, 2);
        QEnterEvent event(at, widget.mapToGlobal(at), widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }
}

void settle()
{
    QCoreApplication::processEvents();
    // A repaint held for the next frame of the screen comes within one frame.
    const QDeadlineTimer deadline(2000);
    while (((veiltest::hasVeil() && veiltest::veil().framePending())
            || (veiltest::hasPanel() && veiltest::panel().repaintPending()))
           && !deadline.hasExpired())
        QTest::qWait(1);
    QCoreApplication::processEvents();
}

void press(QPoint p) { sendToVeil(QEvent::MouseButtonPress, p, Qt::LeftButton); }
void dragTo(QPoint p) { sendToVeil(QEvent::MouseMove, p, Qt::LeftButton); }
void release(QPoint p) { sendToVeil(QEvent::MouseButtonRelease, p, Qt::NoButton); }
void hover(QPoint p) { sendToVeil(QEvent::MouseMove, p, Qt::NoButton); }

void drawShape(QPoint from, QPoint to)
{
    press(from);
    dragTo(to);
    release(to);
    settle();
}

} // namespace veiltest
