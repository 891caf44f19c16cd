// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/System.h"
#include "core/veil/DevicePixels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

WinTransp::WinTransp()
{
    setObjectName(QStringLiteral("WinTransp"));
    m_language = Language::choose(Language::fromProcess());
    connect(&m_shape, &ShapeTool::readoutsChanged, this, &WinTransp::readoutsChanged);
    connect(&m_shape, &ShapeTool::shapeChanged, this, &WinTransp::shapeChanged);
    connect(&m_shape, &ShapeTool::mouseDownChanged, this, &WinTransp::mouseDownChanged);
    connect(&m_shape, &ShapeTool::pointerAt, this, &WinTransp::writePointer);
    connect(&m_shape, &ShapeTool::damaged, this, &WinTransp::damage);
    connect(&m_spacing, &SpacingTool::damaged, this, &WinTransp::damage);
    connect(&m_spacing, &SpacingTool::activeChanged, this, &WinTransp::spacingModeChanged);
    connect(&m_spacing, &SpacingTool::toleranceChosen, this, &WinTransp::spacingToleranceChosen);
    connect(&m_spacing, &SpacingTool::boxChosen, this, [this](QPoint p, const QRect &box) {
        writePointer(p);
        m_shape.makeShape(box);
    });
    connect(&m_spacing, &SpacingTool::regionChosen, &m_shape, &ShapeTool::makeShape);
    connect(&m_picture, &VeilPicture::changed, this, qOverload<>(&WinTransp::update));
    connect(&m_picture, &VeilPicture::remembered, this, &WinTransp::pictureChanged);
    connect(&m_picture, &VeilPicture::removed, this, &WinTransp::pictureRemoved);
    connect(&m_picture, &VeilPicture::settled, this, &WinTransp::pictureSettled);
}

void WinTransp::construct()
{
    m_sheet.setup(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    winId();
    m_ratio = devicePixelRatio();
    emit lengthFormatChanged(lengthFormat());
    // Each screen has its own ratio: a veil moved to another one measures in its pixels.
    if (QWindow *window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] {
            if (!qFuzzyCompare(devicePixelRatio(), m_ratio))
                lengthFormatUpdated();
        });
    platform::desktop().clearWindowTitle(this);
    resize(300, 200);
    setFreeSizeLimits();
    // The paint routine fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_shape.reset();
}

void WinTransp::setSizeLimits(QSize minimum, QSize maximum)
{
    setMaximumWidth(maximum.width());
    setMinimumWidth(minimum.width());
    setMaximumHeight(maximum.height());
    setMinimumHeight(minimum.height());
}

VeilLook WinTransp::look() const
{
    // The widget's font at the screen's ratio: the label reads as large as the panel's texts.
    QFont f = font();
    const qreal ratio = devicePixelRatio();
    if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, qRound(f.pixelSize() * ratio)));
    else
        f.setPointSizeF(f.pointSizeF() * ratio);
    return {m_colour, m_labelShown, lengthFormat(), f, deviceRect(), palette().color(QPalette::Window),
            m_picture.image()};
}

void WinTransp::damage(const QRegion &damaged)
{
    // Qt repaints in logical pixels: every logical pixel a damaged device pixel touches.
    const qreal ratio = devicePixelRatio();
    for (const QRect &r : damaged)
        m_damage += Veil::toLogical(r, ratio).toAlignedRect();
    m_pacer.request();
}

QPoint WinTransp::devicePosition(const QMouseEvent *event) const
{
    // The window system's own device position where it says it: Qt may have rounded it. Kept in
    // 16 bits: a drag far outside the veil must not wrap around.
    const QPoint d = platform::desktop().deviceEventPosition(this, event).value_or(
        Veil::toDevice(event->position(), devicePixelRatio()));
    return {qBound(-32768, d.x(), 32767), qBound(-32768, d.y(), 32767)};
}

void WinTransp::setUnits(Veil::Units units)
{
    if (std::exchange(m_units, units) != units)
        lengthFormatUpdated();
}

void WinTransp::lengthFormatUpdated()
{
    m_ratio = devicePixelRatio();
    emit lengthFormatChanged(lengthFormat());
    m_shape.formatChanged();
}

void WinTransp::redraw()
{
    m_shape.redraw();
    m_spacing.redraw();
}

void WinTransp::setShapeColour(Veil::ShapeColour colour)
{
    if (std::exchange(m_colour, colour) != colour)
        redraw();
}

void WinTransp::setLabelShown(bool shown)
{
    if (std::exchange(m_labelShown, shown) != shown)
        redraw();
}

void WinTransp::resizeEvent(QResizeEvent *event)
{
    // The label keeps to the veil: a smaller veil may send it to another side of the shape.
    QWidget::resizeEvent(event);
    m_shape.redraw();
}

void WinTransp::writePointer(QPoint device)
{
    emit pointerMoved(qint16(device.x()), qint16(device.y()));
    emit pointerOnDesktop(platform::desktop().deviceOrigin(this) + device);
}

void WinTransp::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = devicePosition(event);
    writePointer(at);
    if (m_shape.mouseDown())
        m_shape.track(at, event->modifiers());
    else
        m_spacing.pointerMoved(at, event->modifiers());
}

void WinTransp::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = devicePosition(event);
    m_spacing.dropPendingRegion();
    if (m_spacing.active())
        m_spacing.click(at, event->modifiers());
    else
        m_shape.press(at, event->modifiers(), platform::system().spaceKey());
}

void WinTransp::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_shape.release(devicePosition(event), event->modifiers());
}

// Otherwise the second press of a double-click is a press like any other.
void WinTransp::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_spacing.doubleClick())
        QWidget::mouseDoubleClickEvent(event);
}

void WinTransp::wheelEvent(QWheelEvent *event)
{
    if (!m_spacing.wheel(event))
        QWidget::wheelEvent(event);
}

void WinTransp::leaveEvent(QEvent *event)
{
    m_spacing.pointerGone();
    emit pointerGone();
    QWidget::leaveEvent(event);
}

void WinTransp::hideEvent(QHideEvent *event)
{
    if (m_spacing.active())
        setSpacingMode(false);
    emit pointerGone();
    QWidget::hideEvent(event);
}

void WinTransp::keyPressEvent(QKeyEvent *event)
{
    // The spacing mode's own keys, on the veil alone and without modifiers (Ctrl+E is the menu's).
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier && !event->isAutoRepeat();
    if (plain && event->key() == Qt::Key_E) {
        setSpacingMode(!m_spacing.active());
        return;
    }
    if (plain && event->key() == Qt::Key_R && m_spacing.active()) {
        m_spacing.recapture();
        m_spacing.redraw();
        return;
    }
    takeKeyPress(event);
    // The key goes on to the default handling as well.
    QWidget::keyPressEvent(event);
}

void WinTransp::keyReleaseEvent(QKeyEvent *event)
{
    takeKeyRelease(event);
    QWidget::keyReleaseEvent(event);
}

bool WinTransp::takeKeyPress(QKeyEvent *event)
{
    return m_spacing.takeKey(event) || m_shape.takeKeyPress(event, isVisible());
}

bool WinTransp::takeKeyRelease(QKeyEvent *event)
{
    m_spacing.takeKey(event);
    return m_shape.takeKeyRelease(event);
}

void WinTransp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        // A click on the floating panel is no deactivation: palettes never take it.
        m_activeBehindPanel = !isActiveWindow() && m_palette && QApplication::activeWindow() == m_palette;
        if (!m_activeBehindPanel)
            emit activeChanged(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

void WinTransp::panelDeactivated()
{
    if (!m_activeBehindPanel || isActiveWindow())
        return;
    m_activeBehindPanel = false;
    emit activeChanged(false);
}

void WinTransp::TranspWin(qint16 PrCentTransp)
{
    const int percent = VeilSheet::validPercent(PrCentTransp);
    emit opacityChanged(percent);
    if (m_sheet.setPercent(this, percent))
        damage(deviceRect());
}

// Draws what the tools left; their steps run when they are asked for.
void WinTransp::paintEvent(QPaintEvent *event)
{
    // Only the pacer's clock: a frame goes out now.
    m_pacer.painted();
    const QList<DrawOp> &spans = m_spacing.drawing();
    m_sheet.paint(this, event, look(), spans.isEmpty() ? m_shape.drawing() : m_shape.drawing() + spans);
}
