// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Runs an update at most once a frame of a widget's screen. A mouse reports 125 to 1000 times a
// second, a screen shows 60 frames: each repaint past that costs a pass, a copy of the picture
// and a transfer to the X server that nobody sees. A request after a quiet spell runs at once, so
// a single step shows with no delay; during a drag the requests of a frame are served together,
// by one update that shows the last state.
class FramePacer : public QObject {
public:
    FramePacer(QWidget *widget, std::function<void()> update);

    // Runs the update now, or at the start of the next frame.
    void request();
    // The widget painted: a frame began.
    void painted();
    // Drops a waiting update: the caller serves it itself.
    void cancel() { m_timer.stop(); }
    bool pending() const { return m_timer.isActive(); }

private:
    int frameMs() const;
    void run();

    QWidget *m_widget;
    std::function<void()> m_update;
    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
};
