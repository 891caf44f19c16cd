// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/StreamPointer.h"
#include "window/ForwardingSource.h"

#include <QObject>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace loupe {

class PipeWireStream;

// What a screen cast through PipeWire has in common, whoever sets the cast up (mutter, the desktop
// portal): its stream read once the node is known, its first frame awaited without blocking, and
// one word to settled: true when the pixels come, false when none will; after true, false once
// more when they stop for good (the stream, PipeWire or the session gone).
class ScreenCast : public QObject, public ForwardingSource {
    Q_OBJECT
public:
    ScreenCast(ScreenSource &desktop, std::function<void(bool)> settled);
    ~ScreenCast() override;

    QImage grab(const QRect &device, const ScreenInfo &) override;

public slots:
    // The cast ended on the compositor's side: before the first frame, no pixels will come.
    void ended();

protected:
    // The cast is set up: node's stream (over remote, or the session's own PipeWire for -1) shows
    // shown (desktop device pixels). Settles once its first frame came, or not within frameTimeout.
    void read(std::uint32_t node, int remote, const QRect &shown, bool cursorData,
              std::chrono::milliseconds frameTimeout);
    // Before the session is closed, so that its end is not taken for a break.
    void stopReading();
    // Settles once; later calls do nothing.
    void settle(bool ready);
    bool settled() const { return m_settledOnce; }
    // The pointer from the stream's cursor data, while the pixels come and it knows it.
    std::optional<PointerPlace> streamPointer() const;

private:
    bool live() const;
    void awaitFrame();

    std::function<void(bool)> m_settled;
    QTimer m_frameTimer;
    QRect m_shown;
    std::unique_ptr<PipeWireStream> m_stream;
    bool m_settledOnce = false;
    bool m_ready = false;
    bool m_broken = false;
};

} // namespace loupe
