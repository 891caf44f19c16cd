// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPoint>
#include <QPointF>

#include <array>
#include <optional>

namespace platform {

// The pointer's positions as the X server sent them, in device pixels. On a scaled screen Qt 6.4
// hands the widgets whole logical pixels, which loses every other device pixel at 2×: the veil
// takes the device position of the event here instead.
class X11PointerTrace : public QAbstractNativeEventFilter {
public:
    X11PointerTrace();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The device position of the pointer event on window (an X window id) made at time (the X
    // server's, as Qt passes it on) that Qt could have turned into logical at ratio; none when
    // no such event was seen.
    std::optional<QPoint> devicePosition(quint32 window, quint32 time, QPointF logical, qreal ratio) const;
    // Where window lay on the root at the last pointer event seen on it, in device pixels.
    std::optional<QPoint> deviceOrigin(quint32 window) const;

private:
    struct Seen {
        quint32 window = 0;
        quint32 time = 0;
        QPoint device;
        QPoint root;
    };
    void record(quint32 window, quint32 time, QPoint device, QPoint root);

    // Qt may deliver an event after later ones were read: keep the last few.
    std::array<Seen, 16> m_seen{};
    int m_next = 0;
    int m_count = 0;
    int m_xinputOpcode = -1;
};

} // namespace platform
