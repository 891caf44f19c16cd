#include "VeilInput.h"

#include "TestMain.h"
#include "veil/WinTransp.h"

#include <QApplication>
#include <QMouseEvent>

namespace veiltest {

namespace {
void sendMouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    WinTransp &veil = veiltest::veil();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, veil.mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&veil, &event);
}
} // namespace

void settle() { QCoreApplication::processEvents(); }

void press(QPoint p) { sendMouse(QEvent::MouseButtonPress, p, Qt::LeftButton); }
void dragTo(QPoint p) { sendMouse(QEvent::MouseMove, p, Qt::LeftButton); }
void release(QPoint p) { sendMouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
void hover(QPoint p) { sendMouse(QEvent::MouseMove, p, Qt::NoButton); }

void drawShape(QPoint from, QPoint to)
{
    press(from);
    dragTo(to);
    release(to);
    settle();
}

} // namespace veiltest
