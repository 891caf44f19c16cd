// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/DesktopWindows.h"

namespace platform {

// What Qt alone can do for the windows, on any window system: chosen where X11 is not there
// (the offscreen platform, a platform the user chose). Frame hints and window titles are left
// as Qt makes them, and no compositor is known of.
class QtDesktopWindows : public DesktopWindows {
public:
    void setWindowOpacity(QWidget *window, double alpha) override;
    void keepAbove(QWidget *floating, QWidget *owner) override;
    void clearWindowTitle(QWidget *window) override;
    void activateThisProgram() override;
    std::optional<bool> processWindowShown(const QList<qint64> &processes) override;
    void setWindowFunctions(QWidget *window, const WindowFunctions &functions) override;
    void setInputTransparent(QWidget *window, bool transparent) override;
    bool compositorRunning() override;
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
    QRect mainScreenGeometry() override;
    QRect pointerScreenGeometry() override;
    QSize largestScreenSize() override;
    void setApplicationArrowCursor() override;
    void clearApplicationCursor() override;
    void setWindowArrowCursor(QWidget *window) override;
    void setWindowPointingHandCursor(QWidget *window) override;

protected:
    // Qt's own part of setInputTransparent; false when the window already was so.
    static bool setTransparentForInput(QWidget *window, bool transparent);
};

} // namespace platform
