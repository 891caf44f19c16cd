// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/pipewire/ScreenCast.h"

#include "window/pipewire/PipeWireStream.h"

namespace loupe {

namespace {

// PipeWire's thread fills the frame; the GUI thread only looks now and then until the first.
constexpr std::chrono::milliseconds FramePoll{50};

} // namespace

ScreenCast::ScreenCast(ScreenSource &desktop, std::function<void(bool)> settled)
    : ForwardingSource(desktop), m_settled(std::move(settled))
{
    m_frameTimer.setSingleShot(true);
}

ScreenCast::~ScreenCast() { stopReading(); }

void ScreenCast::stopReading() { m_stream.reset(); }

QImage ScreenCast::grab(const QRect &device, const ScreenInfo &)
{
    if (device.isEmpty() || !live())
        return {};
    return m_stream->crop(m_shown, device);
}

void ScreenCast::ended()
{
    if (!m_settledOnce) {
        settle(false);
        return;
    }
    // The loupe says so instead of showing the last frame.
    if (!m_ready || m_broken)
        return;
    m_broken = true;
    if (m_settled)
        m_settled(false);
}

void ScreenCast::read(std::uint32_t node, int remote, const QRect &shown, bool cursorData,
                      std::chrono::milliseconds frameTimeout)
{
    if (m_settledOnce)
        return;
    m_shown = shown;
    // A break is told on PipeWire's thread; the notice is shown from the GUI thread.
    m_stream = PipeWireStream::open(
        node, remote, [this] { QMetaObject::invokeMethod(this, &ScreenCast::ended, Qt::QueuedConnection); },
        cursorData);
    if (!m_stream || m_shown.isEmpty())
        return settle(false);
    m_frameTimer.start(frameTimeout);
    awaitFrame();
}

void ScreenCast::awaitFrame()
{
    if (m_settledOnce)
        return;
    if (!m_stream || m_stream->failed() || !m_frameTimer.isActive())
        return settle(false);
    if (m_stream->hasFrame())
        return settle(true);
    QTimer::singleShot(FramePoll, this, &ScreenCast::awaitFrame);
}

void ScreenCast::settle(bool ready)
{
    if (m_settledOnce)
        return;
    m_settledOnce = true;
    m_ready = ready;
    m_frameTimer.stop();
    if (!ready)
        m_stream.reset();
    if (m_settled)
        m_settled(ready);
}

bool ScreenCast::live() const { return m_ready && !m_broken && m_stream && !m_stream->failed(); }

std::optional<PointerPlace> ScreenCast::streamPointer() const
{
    return live() ? loupe::streamPointer(*m_stream, m_shown) : std::nullopt;
}

} // namespace loupe
