// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/X11DesktopWindows.h"

#include "gui/platform/BeneathRequest.h"
#include "gui/platform/sway/SwayIpc.h"
#include "gui/platform/sway/SwayPlacement.h"
#include "gui/platform/x11/ProcessWindows.h"
#include "gui/platform/x11/ShapedOutGrab.h"
#include "gui/platform/x11/WindowHintsKeeper.h"
#include "gui/platform/x11/X11PointerTrace.h"
#include "gui/platform/x11/X11Window.h"
#include "shared/x11/XcbConnection.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The bounds a window covering its screen had before; kept on the window itself, so that it
// goes with it.
constexpr char CoveredFrom[] = "veilometer.coveredFrom";

} // namespace

X11DesktopWindows::X11DesktopWindows() : m_pointer(std::make_unique<X11PointerTrace>())
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installNativeEventFilter(m_pointer.get());
}

X11DesktopWindows::~X11DesktopWindows()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(m_pointer.get());
}

std::optional<QPoint> X11DesktopWindows::deviceEventPosition(const QWidget *window, const QPointerEvent *event)
{
    const auto *mouse = dynamic_cast<const QSinglePointEvent *>(event);
    if (!mouse || !window->windowHandle())
        return std::nullopt;
    return m_pointer->devicePosition(quint32(window->winId()), quint32(event->timestamp()), mouse->position(),
                                     window->devicePixelRatio());
}

QPoint X11DesktopWindows::deviceOrigin(const QWidget *window)
{
    // Exact from the last pointer event on it, which carried both positions; Qt's logical
    // position may be a device pixel off on a scaled screen.
    if (window->windowHandle()) {
        if (const std::optional<QPoint> origin = m_pointer->deviceOrigin(quint32(window->winId())))
            return *origin;
    }
    return QtDesktopWindows::deviceOrigin(window);
}

WindowHintsKeeper *X11DesktopWindows::hintsOf(QWidget *window)
{
    QPointer<WindowHintsKeeper> &keeper = m_keepers[window];
    if (!keeper)
        keeper = new WindowHintsKeeper(window);
    return keeper;
}

void X11DesktopWindows::setWindowOpacity(QWidget *window, double alpha)
{
    QtDesktopWindows::setWindowOpacity(window, alpha);
    // A change made after mapping reaches the X server only with its next request.
    x11::flush();
}

void X11DesktopWindows::keepAbove(QWidget *floating, QWidget *owner)
{
    QtDesktopWindows::keepAbove(floating, owner);
    // A window manager forgets the link when the owner is unmapped (the veil hidden) and does not
    // look again when it comes back: say it again, on the mapped window too.
    if (floating->isVisible())
        x11::setTransientFor(floating, owner);
    // sway ignores the link and raises the owner whenever it is focused.
    if (floating->isVisible() && rules().veilAsUtility && sway::available())
        sway::raiseFloating(quint32(floating->winId()));
}

void X11DesktopWindows::activateThisProgram()
{
    // sway marks a window that asks for the focus "urgent" instead of focusing it; asked through
    // its IPC, it gives the focus.
    QWidget *panel = panelWindow();
    if (panel && panel->isVisible() && rules().veilAsUtility && sway::available()
        && sway::focusWindow(quint32(panel->winId())))
        return;
    QtDesktopWindows::activateThisProgram();
}

void X11DesktopWindows::clearWindowTitle(QWidget *window)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!c)
        return;
    const auto win = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    const xcb_atom_t netName = shared::x11::atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = shared::x11::atom(c, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}

void X11DesktopWindows::setWindowFunctions(QWidget *window, const WindowFunctions &functions)
{
    hintsOf(window)->setFunctions(functions);
}

void X11DesktopWindows::setInputTransparent(QWidget *window, bool transparent)
{
    if (!setTransparentForInput(window, transparent))
        return;
    hintsOf(window)->setClickThrough(transparent);
    x11::flush();
}

bool X11DesktopWindows::compositorRunning()
{
    // XWayland's windows are always composited by the Wayland compositor, and sway's X side owns
    // the selection without honouring window opacity: the selection says nothing there.
    return rules().alwaysComposited || x11::compositorRunning();
}

std::optional<bool> X11DesktopWindows::processWindowShown(const QList<qint64> &processes)
{
    return x11::processWindowShown(processes);
}

const DesktopSession::Rules &X11DesktopWindows::rules()
{
    if (!m_rules)
        m_rules =
            DesktopSession::rules(DesktopSession::detect(x11::isXWayland(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                                         qEnvironmentVariableIsSet("SWAYSOCK")));
    return *m_rules;
}

void X11DesktopWindows::prepareVeil(QWidget *veil)
{
    x11::markVeil(veil);
    if (rules().veilAsUtility)
        hintsOf(veil)->setWindowType("_NET_WM_WINDOW_TYPE_UTILITY");
    if (rules().veilAsUtility && sway::available())
        new SwayPlacement(veil);
}

void X11DesktopWindows::preparePalette(QWidget *palette)
{
    if (rules().panelAsNormal)
        hintsOf(palette)->setWindowType("_NET_WM_WINDOW_TYPE_NORMAL");
    // Floating by its type already; sway centres it all the same.
    if (rules().veilAsUtility && sway::available())
        new SwayPlacement(palette);
}

void X11DesktopWindows::showFullScreen(QWidget *window)
{
    if (rules().coverInsteadOfFullScreen)
        cover(window, pointerScreenGeometry());
    else
        QtDesktopWindows::showFullScreen(window);
}

void X11DesktopWindows::setFullScreen(QWidget *window)
{
    if (rules().coverInsteadOfFullScreen)
        cover(window, QRect()); // without showing a hidden window
    else
        QtDesktopWindows::setFullScreen(window);
}

void X11DesktopWindows::cover(QWidget *window, QRect screen)
{
    if (window->property(CoveredFrom).isValid())
        return;
    if (!screen.isValid() && window->screen())
        screen = window->screen()->geometry();
    if (!screen.isValid())
        return QtDesktopWindows::showFullScreen(window);
    window->setProperty(CoveredFrom, window->geometry());
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setGeometry(screen);
    if (shown)
        window->show();
}

void X11DesktopWindows::showNormal(QWidget *window)
{
    const QVariant covered = window->property(CoveredFrom);
    if (!covered.isValid()) {
        QtDesktopWindows::showNormal(window);
        return;
    }
    window->setProperty(CoveredFrom, QVariant());
    const QRect before = covered.toRect();
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::FramelessWindowHint, false);
    window->setGeometry(before);
    if (shown)
        window->show();
}

QRect X11DesktopWindows::windowedGeometry(const QWidget *window)
{
    const QVariant covered = window->property(CoveredFrom);
    return covered.isValid() ? covered.toRect() : QtDesktopWindows::windowedGeometry(window);
}

bool X11DesktopWindows::isFullScreen(const QWidget *window)
{
    return window->property(CoveredFrom).isValid() || QtDesktopWindows::isFullScreen(window);
}

void X11DesktopWindows::captureBeneath(QWidget *veil, BeneathRequest *request)
{
    // XWayland's root window holds none of the other clients' pixels: a grab would be black.
    if (x11::isXWayland()) {
        emit request->failed();
        return;
    }
    // A translucent veil steps aside under the compositor; an opaque one must leave the screen.
    if (veil && veil->testAttribute(Qt::WA_TranslucentBackground) && compositorRunning())
        QtDesktopWindows::captureBeneath(veil, request);
    else
        x11::grabBeneathShapedOut(veil, request);
}

} // namespace platform
