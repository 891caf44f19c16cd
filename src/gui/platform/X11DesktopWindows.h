// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/QtDesktopWindows.h"

#include <QHash>
#include <QPointer>

namespace platform {

class WindowHintsKeeper;

// The windows on an X server (Qt's xcb platform): what Qt does, and what the program tells the
// window manager directly where Qt's window flags say too little or too late.
class X11DesktopWindows : public QtDesktopWindows {
public:
    void setWindowOpacity(QWidget *window, double alpha) override;
    void keepAbove(QWidget *floating, QWidget *owner) override;
    void clearWindowTitle(QWidget *window) override;
    void setWindowFunctions(QWidget *window, const WindowFunctions &functions) override;
    void setInputTransparent(QWidget *window, bool transparent) override;
    bool compositorRunning() override;

private:
    WindowHintsKeeper *hintsOf(QWidget *window);

    // A window's keeper dies with it; a new window at the same address finds the pointer null.
    QHash<const QWidget *, QPointer<WindowHintsKeeper>> m_keepers;
};

} // namespace platform
