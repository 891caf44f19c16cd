// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

// A wait of some ticks of the system's clock (60 a second), from the event loop: the clock is
// read at every tick until it has moved on by as many, so the wait is as long as the clock says.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject *parent = nullptr);

    // Starts the wait again from now.
    void start(quint16 ticks);
    void stop();
    bool isActive() const { return m_poll.isActive(); }

signals:
    void elapsed();

private:
    void look();

    QTimer m_poll;
    quint64 m_end = 0;
};
