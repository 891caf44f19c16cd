// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

class QPointerEvent;

namespace platform {

class BeneathRequest;

// What the window manager may offer on a window's frame besides moving it.
struct WindowFunctions {
    bool resize = false;
    bool minimize = false;
    bool maximize = false;
    bool close = false;
};

// The program's windows as the window system shows them: their stacking, frames, opacity,
// input, cursors, and the screens they lie on.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    virtual void setWindowOpacity(QWidget *window, double alpha) = 0;
    // Keeps floating above owner, also while owner covers the screen.
    virtual void keepAbove(QWidget *floating, QWidget *owner) = 0;
    virtual void clearWindowTitle(QWidget *window) = 0; // a truly empty title (Qt puts the program name in)
    virtual void activateThisProgram() = 0;             // raise our visible windows, activate the panel
    // Whether one of these processes shows a top-level window; none where the window system
    // does not tell which process a window is of.
    virtual std::optional<bool> processWindowShown(const QList<qint64> &processes) = 0;
    // The window activateThisProgram() activates, handed over by the application.
    void setPanelWindow(QWidget *panel) { m_panel = panel; }
    QWidget *panelWindow() const { return m_panel; }
    // Frame buttons and window-manager functions, refused through the hints wherever honoured.
    virtual void setWindowFunctions(QWidget *window, const WindowFunctions &functions) = 0;
    // Clicks go through the window to what lies under it.
    virtual void setInputTransparent(QWidget *window, bool transparent) = 0;
    // Per-pixel alpha shows only while a compositing manager runs (always, in a Wayland session).
    virtual bool compositorRunning() = 0;

    // The veil: a tiling compositor floats it rather than tiling it, where it must be told.
    virtual void prepareVeil(QWidget *veil) = 0;
    // A palette of the program: stays shown while another program is active.
    virtual void preparePalette(QWidget *palette) = 0;
    // Full screen as the desktop can show it with what lies beneath: where real full screen
    // blacks out the rest, a frameless window covering the screen instead. It covers the screen
    // the pointer is on, where the user looks; showNormal brings back the bounds it had before.
    virtual void showFullScreen(QWidget *window) = 0;
    // The same for a window not shown yet, on its own screen: it will show full screen.
    virtual void setFullScreen(QWidget *window) = 0;
    virtual void showNormal(QWidget *window) = 0;
    virtual bool isFullScreen(const QWidget *window) = 0;
    // The bounds the window has when not full screen (Qt's normal geometry).
    virtual QRect windowedGeometry(const QWidget *window) = 0;

    // Where a pointer event on window lay in device pixels, as the window system sent it: Qt may
    // round it to logical pixels. None where the window system does not say.
    virtual std::optional<QPoint> deviceEventPosition(const QWidget *window, const QPointerEvent *event) = 0;
    // Where the window's content area lies on the desktop in device pixels (the X root's
    // coordinates): added to a device position on the window, the pointer's on the desktop.
    virtual QPoint deviceOrigin(const QWidget *window) = 0;

    // Reads what lies beneath the veil, without the veil's own drawing, and answers through
    // request, at once or from the event loop; never waits for the screen.
    virtual void captureBeneath(QWidget *veil, BeneathRequest *request) = 0;

    virtual QRect mainScreenGeometry() = 0;
    // The geometry of the screen the pointer is on; empty when not known.
    virtual QRect pointerScreenGeometry() = 0;
    // The largest width and the largest height over the screens, in device pixels: no more of a
    // picture laid from a window's corner can ever show.
    virtual QSize largestScreenSize() = 0;

    virtual void setApplicationArrowCursor() = 0;
    virtual void clearApplicationCursor() = 0;
    virtual void setWindowArrowCursor(QWidget *window) = 0;
    virtual void setWindowPointingHandCursor(QWidget *window) = 0;

private:
    QPointer<QWidget> m_panel;
};

// The implementation in use (PlatformLoader.cpp).
DesktopWindows &desktop();

} // namespace platform
