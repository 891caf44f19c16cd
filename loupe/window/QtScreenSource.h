// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

struct xcb_connection_t;

namespace loupe {

// The desktop through Qt: the cursor, the screens, and QScreen::grabWindow of the root window,
// whose coordinates mean the same on every Qt version (the desktop's, not one screen's).
class QtScreenSource final : public ScreenSource {
public:
    QtScreenSource();
    QPoint pointer() const override;
    QPoint devicePointer() const override;
    void movePointer(QPoint deviceDelta) override;
    std::optional<ScreenInfo> screenAt(QPoint position) const override;
    QImage grab(const QRect &device, const ScreenInfo &screen) override;

private:
    xcb_connection_t *m_connection = nullptr; // X11 only
    unsigned long m_root = 0;                 // X11 root window, 0 elsewhere
};

} // namespace loupe
