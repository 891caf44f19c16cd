// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/CaptureChoice.h"
#include "window/ScreenSource.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace loupe {

// Sets up one back-end of the table. Each says whether its pixels come through settled, once:
// true or false, maybe before start returns (those that know at once). After true, false once
// more means its pixels stopped for good.
class CaptureBackends {
public:
    virtual ~CaptureBackends() = default;
    // None when the back-end failed at once.
    virtual std::unique_ptr<ScreenSource> start(CaptureKind kind, std::function<void(bool)> settled) = 0;
    // Whether a Wayland compositor answered the back-ends started so far.
    virtual bool compositorAnswered() const = 0;
};

// Tries the table's entries in turn without waiting for any: the first whose pixels come wins, a
// failure moves on to the next, and when none is left the kind is None.
class CaptureRunner {
public:
    CaptureRunner(QList<CaptureEntry> table, CaptureBackends &backends);
    ~CaptureRunner();
    CaptureRunner(const CaptureRunner &) = delete;
    CaptureRunner &operator=(const CaptureRunner &) = delete;

    // Tries entries until one answers later or one won; the rest follows from the event loop.
    void start();
    // The entry tried now, or the one that won.
    CaptureKind kind() const { return m_cascade.current(); }
    bool decided() const { return m_cascade.decided(); }
    // The winner's source; none while an entry is tried, nor when none won.
    ScreenSource *source() const { return decided() ? m_source.get() : nullptr; }
    // Told when a decision comes (true: pixels, false: none) and when the winner's pixels stop.
    void onSettled(std::function<void(bool)> settled) { m_settled = std::move(settled); }

private:
    void tryEntries();
    void answered(quint64 attempt, bool ready);
    void tell(bool capturing);

    CaptureCascade m_cascade;
    CaptureBackends &m_backends;
    std::unique_ptr<ScreenSource> m_source;
    std::function<void(bool)> m_settled;
    // Which start an answer belongs to: a back-end let go may still speak.
    quint64 m_attempt = 0;
    bool m_starting = false;
    std::optional<bool> m_early;
    QObject m_context;
};

} // namespace loupe
