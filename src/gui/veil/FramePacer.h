#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>

class QWidget;

// Repaints a widget at most once a frame of its screen. A mouse reports 125 to 1000 times a
// second, a screen shows 60 frames: each paint past that costs a pass, a copy of the picture and
// a transfer to the X server that nobody sees. A request after a quiet spell paints at once, so
// a single step shows with no delay; during a drag what came in a frame is painted together,
// with the last state.
class FramePacer : public QObject {
public:
    explicit FramePacer(QWidget *widget);

    // Asks for damage to be repainted: now, or at the start of the next frame.
    void request(const QRegion &damage);
    // The widget painted: a frame began.
    void painted();
    // Paints what waits, at once.
    void paintNow();
    bool pending() const { return m_timer.isActive(); }

private:
    int frameMs() const;
    void release();

    QWidget *m_widget;
    QRegion m_damage;
    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
};
