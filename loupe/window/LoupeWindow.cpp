// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/LoupeWindow.h"

#include "logic/Frame.h"
#include "logic/Placement.h"
#include "logic/Settings.h"
#include "logic/Texts.h"
#include "logic/Zoom.h"
#include "shared/SwayIpc.h"
#include "window/SwayPlace.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

namespace loupe {

namespace {

// The screens' free areas, the primary first.
QList<QRect> availableAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

} // namespace

LoupeWindow::LoupeWindow(ScreenSource &source, const QString &settingsPath, Language::Choice language, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_source(source), m_settingsPath(settingsPath),
      m_language(language)
{
    setWindowTitle(QStringLiteral("Loupe"));
    setObjectName(QStringLiteral("Loupe"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(MinSize);
    // sway tiles a normal window; a dialog floats, though where sway chooses. (A utility window
    // would float too, but would not end the program when closed.)
    if (shared::sway::available()) {
        setWindowFlag(Qt::Dialog);
        new SwayPlace(this);
    }

    const Settings settings = readSettings(m_settingsPath);
    m_zoom = settings.zoom;
    // Screens change between runs (another monitor, another scale): the window comes back whole.
    const Placement placement = placeOnScreens(settings.place, settings.size, availableAreas());
    if (placement.place)
        setGeometry(QRect(*placement.place, placement.size));
    else
        resize(placement.size);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LoupeWindow::look);
    m_pointer = m_source.pointer();
    compose();
}

QSize LoupeWindow::viewSize() const { return QSize(width(), std::max(0, height() - statusHeight())); }

QString LoupeWindow::statusLine() const
{
    // The device pixel under the pointer, as the veil counts it: the cells show device pixels too.
    return fitStatus(Status{m_centre, m_colour, m_zoom, m_frozen}, m_language, QFontMetrics(QGuiApplication::font()),
                     statusTextWidth(width()));
}

bool LoupeWindow::saveSettings() const
{
    Settings s;
    s.zoom = m_zoom;
    s.size = size();
    s.place = geometry().topLeft();
    return writeSettings(m_settingsPath, s);
}

void LoupeWindow::setNotice(const QString &text)
{
    m_notice = text;
    update();
}

void LoupeWindow::look()
{
    const QPoint position = m_source.pointer();
    // The loupe does not magnify itself: a picture of its own picture never settles.
    const bool shown = !m_frozen && !frameGeometry().contains(position);
    const QPoint device = shown ? m_source.devicePointer() : m_centre;
    const bool moved = shown && (position != m_pointer || device != m_centre);
    const Pace::Step step = m_pace.look(moved);
    if (shown && (moved || step.capture))
        followPointer(position, device);
    if (isVisible())
        m_timer.start(step.interval);
}

void LoupeWindow::followPointer() { followPointer(m_source.pointer(), m_source.devicePointer()); }

void LoupeWindow::followPointer(QPoint position, QPoint device)
{
    const auto screen = m_source.screenAt(position);
    if (!screen)
        return; // between screens: keep the last picture
    if (!m_screen || m_screen->refreshRate != screen->refreshRate)
        m_pace.setRefreshRate(screen->refreshRate);
    const bool samePlace = m_screen && position == m_pointer && device == m_centre;
    m_screen = screen;
    m_pointer = position;
    m_centre = device;
    capture(layoutFor(viewSize(), m_zoom, m_centre), samePlace);
}

void LoupeWindow::capture(const Layout &layout, bool skipWhenUnchanged)
{
    if (!m_screen)
        return;
    const QRect source = layout.source(deviceRect(m_screen->logical, m_screen->ratio));
    QImage fresh = source.isEmpty() ? QImage() : m_source.grab(source, *m_screen);
    // A still screen under a still pointer: no need to draw and send the same picture again.
    if (skipWhenUnchanged && source.topLeft() == m_captureOrigin && fresh == m_capture)
        return;
    m_capture = std::move(fresh);
    m_captureOrigin = source.topLeft();
    compose();
}

void LoupeWindow::compose()
{
    if (m_frame.size() != viewSize())
        m_frame = QImage(viewSize(), QImage::Format_RGB32);
    const Layout layout = layoutFor(viewSize(), m_zoom, m_centre);
    paintCells(m_frame, layout, m_capture, m_captureOrigin);
    const QPoint at = m_centre - m_captureOrigin;
    m_colour = m_capture.rect().contains(at) ? std::optional<QRgb>(m_capture.pixel(at) | 0xff000000) : std::nullopt;
    update();
}

// The view shows another area: more cells after a zoom out or a larger window.
void LoupeWindow::viewChanged()
{
    if (m_frozen || !m_screen)
        compose();
    else
        capture(layoutFor(viewSize(), m_zoom, m_centre));
}

void LoupeWindow::setZoom(int zoom)
{
    zoom = clampZoom(zoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    viewChanged();
}

void LoupeWindow::setFrozen(bool frozen)
{
    m_frozen = frozen;
    if (frozen && m_screen) {
        // Keep the area the smallest zoom would show, so that zooming a frozen view still
        // shows real pixels.
        capture(layoutFor(viewSize(), MinZoom, m_centre));
    } else if (!frozen) {
        followPointer();
        compose();
    }
}

void LoupeWindow::movePointer(QPoint delta)
{
    m_source.movePointer(delta);
    if (!m_frozen)
        followPointer();
}

void LoupeWindow::copyColour()
{
    if (!m_frozen)
        followPointer(); // the colour under the pointer now, not a tick ago
    if (m_colour)
        QGuiApplication::clipboard()->setText(hexText(*m_colour));
    else
        QApplication::beep();
}

void LoupeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followPointer();
    m_timer.start(m_pace.fastInterval());
}

void LoupeWindow::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void LoupeWindow::paintEvent(QPaintEvent *)
{
    // The text is drawn here, not into the cells' picture, so that it is sharp on a scaled screen.
    QPainter p(this);
    p.drawImage(0, 0, m_frame);
    if (!m_notice.isEmpty()) {
        const QRect view(QPoint(0, 0), m_frame.size());
        p.fillRect(view, QColor::fromRgb(Outside));
        p.setPen(Qt::white);
        p.drawText(view.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_notice);
    }
    paintStatus(p, QRect(0, m_frame.height(), width(), height() - m_frame.height()), statusLine(), m_frozen);
}

void LoupeWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    viewChanged();
}

void LoupeWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyColour();
        return;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(zoomIn(m_zoom));
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        setZoom(zoomOut(m_zoom));
        break;
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            setFrozen(!m_frozen);
        break;
    case Qt::Key_Left:
        movePointer(QPoint(-step, 0));
        break;
    case Qt::Key_Right:
        movePointer(QPoint(step, 0));
        break;
    case Qt::Key_Up:
        movePointer(QPoint(0, -step));
        break;
    case Qt::Key_Down:
        movePointer(QPoint(0, step));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LoupeWindow::wheelEvent(QWheelEvent *event)
{
    // A notch is 120; fine-grained wheels and touchpads send parts of one.
    m_wheel += event->angleDelta().y();
    while (m_wheel >= 120) {
        m_wheel -= 120;
        setZoom(zoomIn(m_zoom));
    }
    while (m_wheel <= -120) {
        m_wheel += 120;
        setZoom(zoomOut(m_zoom));
    }
    event->accept();
}

void LoupeWindow::closeEvent(QCloseEvent *event)
{
    m_timer.stop();
    if (!saveSettings())
        qWarning("veilometer-loupe: could not write %s", qPrintable(m_settingsPath));
    event->accept();
}

} // namespace loupe
