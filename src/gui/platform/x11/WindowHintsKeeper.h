// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/DesktopWindows.h"

#include <QObject>

class QWidget;

namespace platform {

// What the program told the X11 window manager about a window, said again whenever the window
// system may have dropped it: Qt writes its own _MOTIF_WM_HINTS when it maps a window or changes
// its flags, and the window manager makes a new frame each time the window is shown. A child of
// the window: it goes with it.
class WindowHintsKeeper : public QObject {
public:
    explicit WindowHintsKeeper(QWidget *window);

    void setFunctions(const WindowFunctions &functions);
    void setClickThrough(bool through);
    // _NET_WM_WINDOW_TYPE's first entry, written again at every show: Qt rewrites the property
    // whenever the window's flags change.
    void setWindowType(const char *type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    WindowFunctions m_functions;
    bool m_hasFunctions = false;
    bool m_clickThrough = false;
    const char *m_type = nullptr;
};

} // namespace platform
