// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeRecord.h"
#include "gui/platform/DesktopWindows.h"

#include <QObject>
#include <QSet>

namespace platform {

// Records what the windows were told, keyed by the window itself; sets a window's opacity
// through Qt as well, for the tests that look at the window.
class FakeDesktopWindows : public DesktopWindows {
public:
    explicit FakeDesktopWindows(FakeRecord &record) : r(record) {}

    void setWindowOpacity(QWidget *window, double alpha) override;
    void keepAbove(QWidget *, QWidget *) override {}
    void clearWindowTitle(QWidget *) override {}
    void activateThisProgram() override { ++r.activations; }
    std::optional<bool> processWindowShown(const QList<qint64> &processes) override;
    void setWindowFunctions(QWidget *window, const WindowFunctions &functions) override;
    void setInputTransparent(QWidget *window, bool transparent) override;
    bool compositorRunning() override { return r.compositor; }
    std::optional<QPoint> deviceEventPosition(const QWidget *, const QPointerEvent *) override { return std::nullopt; }
    QPoint deviceOrigin(const QWidget *window) override { return window->mapToGlobal(QPoint(0, 0)); }
    void prepareVeil(QWidget *) override {}
    void preparePalette(QWidget *) override {}
    void showFullScreen(QWidget *window) override { window->showFullScreen(); }
    void setFullScreen(QWidget *window) override
    {
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    }
    void showNormal(QWidget *window) override { window->showNormal(); }
    bool isFullScreen(const QWidget *window) override { return window->isFullScreen(); }
    QRect windowedGeometry(const QWidget *window) override { return window->normalGeometry(); }
    void captureBeneath(QWidget *, BeneathRequest *request) override;
    QRect mainScreenGeometry() override { return r.screen; }
    QRect pointerScreenGeometry() override { return r.pointerScreen; }
    QSize largestScreenSize() override { return r.largestScreen; }
    void setApplicationArrowCursor() override;
    void clearApplicationCursor() override;
    void setWindowArrowCursor(QWidget *window) override;
    void setWindowPointingHandCursor(QWidget *window) override;

private:
    // A destroyed window's records go: another window made at the same address is not it.
    void follow(QWidget *window);

    FakeRecord &r;
    QObject m_context;
    QSet<const QWidget *> m_followed;
};

} // namespace platform
