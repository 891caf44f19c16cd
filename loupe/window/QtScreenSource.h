#pragma once

#include "window/ScreenSource.h"

namespace loupe {

// The desktop through Qt: the cursor, the screens, and QScreen::grabWindow of the root window,
// whose coordinates mean the same on every Qt version (the desktop's, not one screen's).
class QtScreenSource final : public ScreenSource {
public:
    QtScreenSource();
    QPoint pointer() const override;
    void setPointer(QPoint position) override;
    std::optional<ScreenInfo> screenAt(QPoint position) const override;
    QImage grab(const QRect &device, const ScreenInfo &screen) override;

private:
    unsigned long m_root = 0; // X11 root window, 0 elsewhere
};

} // namespace loupe
