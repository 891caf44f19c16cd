// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <memory>

struct xcb_connection_t;

namespace shared::x11 {
class BeneathCapture;
}

namespace loupe {

class XcbCapture;

// The desktop of an X11 session (also XWayland): the pointer in the root window's device
// pixels, and only the shown pixels read from the root window, through a shared memory segment
// when the server offers one. Under a compositing manager with the veil shown, the pixels are
// rebuilt from the windows beneath the veil instead, so that its colours are not blended in.
class X11ScreenSource final : public ScreenSource {
public:
    // connection: Qt's, with a root window.
    explicit X11ScreenSource(xcb_connection_t *connection);
    ~X11ScreenSource() override;
    QPoint pointer() const override;
    QPoint devicePointer() const override;
    void movePointer(QPoint deviceDelta) override;
    std::optional<ScreenInfo> screenAt(QPoint position) const override;
    QImage grab(const QRect &device, const ScreenInfo &screen) override;
    // Whether pictures come through shared memory (false on a remote display).
    bool sharedMemory() const;
    // Whether the last picture was rebuilt from beneath the veil.
    bool beneathVeil() const { return m_beneathVeil; }

private:
    xcb_connection_t *m_connection;
    unsigned int m_root;
    std::unique_ptr<XcbCapture> m_capture;
    std::unique_ptr<shared::x11::BeneathCapture> m_beneath;
    bool m_beneathVeil = false;
};

} // namespace loupe
