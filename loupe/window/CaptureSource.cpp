// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/CaptureSource.h"

#include "window/ForwardingSource.h"
#include "window/gnome/MutterScreenCast.h"
#include "window/kwin/KWinScreenShot.h"
#include "window/portal/PortalScreenCast.h"
#include "window/wayland/WlrScreenSource.h"

#include <QProcessEnvironment>

namespace loupe {

// Each entry of the table on its back-end.
class CaptureSource::SessionBackends final : public CaptureBackends {
public:
    SessionBackends(ScreenSource &desktop, const SessionEnvironment &environment)
        : m_desktop(desktop), m_environment(environment)
    {
    }

    // X11, wlr-screencopy and KWin answer through settled before start returns; Mutter and the
    // portal get the callback to call themselves, maybe later.
    std::unique_ptr<ScreenSource> start(CaptureKind kind, std::function<void(bool)> settled) override
    {
        std::unique_ptr<ScreenSource> source;
        switch (kind) {
        case CaptureKind::X11:
            source = std::make_unique<DesktopPixels>(m_desktop);
            break;
        case CaptureKind::WlrScreencopy: {
            WaylandAttempt wayland = connectWlrScreencopy(m_desktop, m_environment.waylandDisplay);
            // The flag is sticky across calls: once any wlr-screencopy attempt reached a
            // compositor, compositorAnswered stays true.
            m_compositorAnswered = m_compositorAnswered || wayland.reachable;
            source = std::move(wayland.source);
            break;
        }
        case CaptureKind::KWinScreenShot:
            source = connectKWinScreenShot(m_desktop);
            break;
        case CaptureKind::MutterScreenCast:
            return connectMutterScreenCast(m_desktop, std::move(settled));
        case CaptureKind::PortalScreenCast:
            return connectPortalScreenCast(m_desktop, std::move(settled), mayAskForCursorData(m_environment));
        case CaptureKind::None:
            break;
        }
        // These know at once.
        if (source)
            settled(true);
        // A null source is returned with settled never called; the runner counts it as an
        // immediate failure, as it does for None.
        return source;
    }

    bool compositorAnswered() const override { return m_compositorAnswered; }

private:
    ScreenSource &m_desktop;
    // The environment is held as a copy, so the caller's environment need not outlive the
    // back-ends.
    const SessionEnvironment m_environment;
    bool m_compositorAnswered = false;
};

// What the loupe reads from: the chosen back-end's source once there is one; until then, and when
// none gives pixels, the desktop's pointer and screens and no pixels rather than XWayland's black
// root.
class CaptureSource::Chosen final : public ScreenSource {
public:
    // Every call asks the runner afresh, so a back-end that wins later takes over through this
    // same object.
    Chosen(ScreenSource &desktop, const CaptureRunner &runner) : m_desktop(desktop), m_runner(runner) {}
    QPoint pointer() const override { return current().pointer(); }
    QPoint devicePointer() const override { return current().devicePointer(); }
    void movePointer(QPoint deviceDelta) override { current().movePointer(deviceDelta); }
    std::optional<ScreenInfo> screenAt(QPoint position) const override { return current().screenAt(position); }
    QImage grab(const QRect &device, const ScreenInfo &screen) override
    {
        ScreenSource *chosen = m_runner.source();
        // There is no desktop fallback for pixels: grab gives a null image until a back-end has
        // won.
        return chosen ? chosen->grab(device, screen) : QImage();
    }

private:
    ScreenSource &current() const
    {
        ScreenSource *chosen = m_runner.source();
        return chosen ? *chosen : m_desktop;
    }

    ScreenSource &m_desktop;
    const CaptureRunner &m_runner;
};

// Members start in declaration order: the back-ends before the runner that holds them, and the
// runner before Chosen, which reads it; destruction runs the other way.
CaptureSource::CaptureSource(ScreenSource &desktop, const SessionEnvironment &environment)
    : m_backends(std::make_unique<SessionBackends>(desktop, environment)),
      m_runner(captureTable(environment, portalForced(QProcessEnvironment::systemEnvironment())), *m_backends),
      m_chosen(std::make_unique<Chosen>(desktop, m_runner))
{
    // Started last, once Chosen exists; a back-end that answers during start decides before any
    // onSettled callback is set, so callers read capturing() afterwards.
    m_runner.start();
}

CaptureSource::~CaptureSource() = default;

// This always returns m_chosen, so readers may keep this reference for the CaptureSource's life.
ScreenSource &CaptureSource::source() { return *m_chosen; }

} // namespace loupe
