// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/util/DesktopSession.h"
#include "gui/platform/qt/QtDesktopWindows.h"

#include <QHash>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

namespace platform {

class WindowHintsKeeper;
class X11PointerTrace;

// The windows on an X server (Qt's xcb platform): what Qt does, and what the program tells the
// window manager directly where Qt's window flags say too little or too late.
class X11DesktopWindows : public QtDesktopWindows {
public:
    X11DesktopWindows();
    ~X11DesktopWindows() override;
    void setWindowOpacity(QWidget *window, double alpha) override;
    void keepAbove(QWidget *floating, QWidget *owner) override;
    void activateThisProgram() override;
    void clearWindowTitle(QWidget *window) override;
    void setWindowFunctions(QWidget *window, const WindowFunctions &functions) override;
    void setInputTransparent(QWidget *window, bool transparent) override;
    bool compositorRunning() override;
    std::optional<bool> processWindowShown(const QList<qint64> &processes) override;
    std::optional<QPoint> deviceEventPosition(const QWidget *window, const QPointerEvent *event) override;
    QPoint deviceOrigin(const QWidget *window) override;
    void prepareVeil(QWidget *veil) override;
    void preparePalette(QWidget *palette) override;
    void showFullScreen(QWidget *window) override;
    void setFullScreen(QWidget *window) override;
    void showNormal(QWidget *window) override;
    bool isFullScreen(const QWidget *window) override;
    QRect windowedGeometry(const QWidget *window) override;
    void captureBeneath(QWidget *veil, BeneathRequest *request) override;

private:
    // What this desktop asks of the windows, found at the first question.
    const DesktopSession::Rules &rules();

    WindowHintsKeeper *hintsOf(QWidget *window);
    // A frameless window over screen in place of full screen.
    void cover(QWidget *window, QRect screen);

    // A window's keeper dies with it; a new window at the same address finds the pointer null.
    QHash<const QWidget *, QPointer<WindowHintsKeeper>> m_keepers;
    std::optional<DesktopSession::Rules> m_rules;
    std::unique_ptr<X11PointerTrace> m_pointer;
};

} // namespace platform
