/*
 * Limits a widget's repaints to one per screen frame. request adds damage, then either hands it to
 * the widget at once if a frame has passed since the last paint, or starts a single-shot timer for
 * the rest of the frame. painted must be called at each paint to restart that clock.
 */
#include "veil/FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <cmath>
#include <utility>

FramePacer::FramePacer(QWidget *widget) : QObject(widget), m_widget(widget)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::release);
}

int FramePacer::frameMs() const
{
    const QScreen *screen = m_widget->screen();
    const qreal hz = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    // The rate is clamped to 30–240 Hz, so 144 Hz gives floor(6.94) = 6 ms.
    return int(std::floor(1000 / qBound<qreal>(30, hz, 240)));
}

void FramePacer::request(const QRegion &damage)
{
    m_damage += damage;
    if (m_timer.isActive())
        return;
    // Before any paint, the wait counts as a full frame, so the first request paints at once.
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : frameMs();
    if (since >= frameMs())
        release();
    else
        m_timer.start(int(frameMs() - since));
}

void FramePacer::release()
{
    m_widget->update(std::exchange(m_damage, QRegion()));
}

void FramePacer::painted()
{
    m_sinceFrame.start();
}

void FramePacer::paintNow()
{
    m_timer.stop();
    QRegion damage = std::exchange(m_damage, QRegion());
    // Also paints what was already handed to the window and not yet painted.
    m_widget->repaint(damage.isEmpty() ? QRegion(0, 0, 1, 1) : damage);
}
