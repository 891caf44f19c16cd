// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

namespace loupe {

class VeilPointerListener;

// The pointer from the program's veil while the pointer is over it, everything else (and the
// pointer elsewhere) from the source it wraps. In a Wayland session the X server knows the
// pointer only over X windows, and not always where the veil, which sees every move over it,
// does.
class VeilPointerSource final : public ScreenSource {
public:
    VeilPointerSource(ScreenSource &wrapped, const VeilPointerListener &veil) : m_wrapped(wrapped), m_veil(veil) {}

    QPoint pointer() const override;
    QPoint devicePointer() const override;
    void movePointer(QPoint deviceDelta) override { m_wrapped.movePointer(deviceDelta); }
    std::optional<ScreenInfo> screenAt(QPoint position) const override { return m_wrapped.screenAt(position); }
    QImage grab(const QRect &device, const ScreenInfo &screen) override { return m_wrapped.grab(device, screen); }

private:
    ScreenSource &m_wrapped;
    const VeilPointerListener &m_veil;
};

} // namespace loupe
