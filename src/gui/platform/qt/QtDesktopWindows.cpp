// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/QtDesktopWindows.h"

#include "gui/platform/qt/BeneathGrab.h"
#include "core/veil/DevicePixels.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace platform {

namespace {

// The bounds of a window moved to another screen to go full screen there; kept on the window
// itself, so that it goes with it.
constexpr char BoundsBeforeMove[] = "veilometer.boundsBeforeMove";

} // namespace

void QtDesktopWindows::setWindowOpacity(QWidget *window, double alpha) { window->setWindowOpacity(alpha); }

void QtDesktopWindows::keepAbove(QWidget *floating, QWidget *owner)
{
    // Window managers put a focused full-screen window above "keep above" windows, but never
    // above its own transients.
    floating->winId();
    owner->winId();
    floating->windowHandle()->setTransientParent(owner->windowHandle());
}

void QtDesktopWindows::clearWindowTitle(QWidget *) {}

void QtDesktopWindows::activateThisProgram()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            w->raise();
    }
    if (QWidget *panel = panelWindow(); panel && panel->isVisible())
        panel->activateWindow();
}

std::optional<bool> QtDesktopWindows::processWindowShown(const QList<qint64> &) { return std::nullopt; }

void QtDesktopWindows::setWindowFunctions(QWidget *, const WindowFunctions &) {}

bool QtDesktopWindows::setTransparentForInput(QWidget *window, bool transparent)
{
    window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle || handle->flags().testFlag(Qt::WindowTransparentForInput) == transparent)
        return false;
    // Empties the window's input shape; the window stays mapped. The widget keeps the same flags,
    // so that Qt does not take them back when it shows the window again.
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowTransparentForInput, transparent));
    handle->setFlag(Qt::WindowTransparentForInput, transparent);
    return true;
}

void QtDesktopWindows::setInputTransparent(QWidget *window, bool transparent)
{
    setTransparentForInput(window, transparent);
}

void QtDesktopWindows::prepareVeil(QWidget *) {}

void QtDesktopWindows::preparePalette(QWidget *) {}

void QtDesktopWindows::showFullScreen(QWidget *window)
{
    // The window manager covers the screen the window lies on: it is first moved to the
    // pointer's, keeping its place relative to the screen.
    const QRect target = pointerScreenGeometry();
    const QRect current = window->screen() ? window->screen()->geometry() : QRect();
    if (!window->isFullScreen() && target.isValid() && current.isValid() && target != current) {
        window->setProperty(BoundsBeforeMove, window->geometry());
        window->move(window->pos() - current.topLeft() + target.topLeft());
    }
    window->showFullScreen();
}

void QtDesktopWindows::setFullScreen(QWidget *window)
{
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

void QtDesktopWindows::showNormal(QWidget *window)
{
    const QVariant before = window->property(BoundsBeforeMove);
    window->setProperty(BoundsBeforeMove, QVariant());
    window->showNormal();
    if (before.isValid())
        window->setGeometry(before.toRect());
}

bool QtDesktopWindows::isFullScreen(const QWidget *window) { return window->isFullScreen(); }

QRect QtDesktopWindows::windowedGeometry(const QWidget *window)
{
    const QVariant before = window->property(BoundsBeforeMove);
    return before.isValid() ? before.toRect() : window->normalGeometry();
}

std::optional<QPoint> QtDesktopWindows::deviceEventPosition(const QWidget *, const QPointerEvent *)
{
    return std::nullopt;
}

QPoint QtDesktopWindows::deviceOrigin(const QWidget *window)
{
    // Qt keeps a screen's top-left the same in both systems and scales from there.
    const QScreen *screen = window->screen();
    const QPoint logical = window->mapToGlobal(QPoint(0, 0));
    if (!screen)
        return logical;
    return Veil::toDevice(QPointF(logical), screen->devicePixelRatio(), screen->geometry().topLeft());
}

bool QtDesktopWindows::compositorRunning() { return false; }

QRect QtDesktopWindows::pointerScreenGeometry()
{
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen->geometry() : QRect();
}

void QtDesktopWindows::captureBeneath(QWidget *veil, BeneathRequest *request) { grabBeneath(veil, request); }

QRect QtDesktopWindows::mainScreenGeometry()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QSize QtDesktopWindows::largestScreenSize()
{
    QSize largest(0, 0);
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Rounded up: a fractional scale must not cut off the last row of pixels.
        const QSizeF device = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
        largest = largest.expandedTo(QSize(qCeil(device.width()), qCeil(device.height())));
    }
    return largest;
}

void QtDesktopWindows::setApplicationArrowCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }

void QtDesktopWindows::clearApplicationCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void QtDesktopWindows::setWindowArrowCursor(QWidget *window) { window->setCursor(Qt::ArrowCursor); }

void QtDesktopWindows::setWindowPointingHandCursor(QWidget *window) { window->setCursor(Qt::PointingHandCursor); }

} // namespace platform
