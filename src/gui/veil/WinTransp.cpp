// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/System.h"
#include "gui/veil/VeilPointer.h"

#include <QMouseEvent>

WinTransp::WinTransp()
{
    setObjectName(QStringLiteral("WinTransp"));
    connect(&m_shape, &ShapeTool::readoutsChanged, this, &WinTransp::readoutsChanged);
    connect(&m_shape, &ShapeTool::shapeChanged, this, &WinTransp::shapeChanged);
    connect(&m_shape, &ShapeTool::mouseDownChanged, this, &WinTransp::mouseDownChanged);
    connect(&m_shape, &ShapeTool::pointerAt, this, &WinTransp::writePointer);
    // Both tools' damage goes into one VeilRepaint, so their changes are repainted together in the
    // same frame.
    connect(&m_shape, &ShapeTool::damaged, this, [this](const QRegion &r) { m_repaint.damage(r); });
    connect(&m_spacing, &SpacingTool::damaged, this, [this](const QRegion &r) { m_repaint.damage(r); });
    connect(&m_spacing, &SpacingTool::activeChanged, this, &WinTransp::spacingModeChanged);
    connect(&m_spacing, &SpacingTool::toleranceChosen, this, &WinTransp::spacingToleranceChosen);
    // A click in spacing mode reports the clicked point like a pointer move before the box becomes
    // the shape.
    connect(&m_spacing, &SpacingTool::boxChosen, this, [this](QPoint p, const QRect &box) {
        writePointer(p);
        m_shape.makeShape(box);
    });
    connect(&m_spacing, &SpacingTool::regionChosen, &m_shape, &ShapeTool::makeShape);
    connect(&m_picture, &VeilPicture::changed, this, qOverload<>(&WinTransp::update));
    connect(&m_picture, &VeilPicture::remembered, this, &WinTransp::pictureChanged);
    connect(&m_picture, &VeilPicture::removed, this, &WinTransp::pictureRemoved);
    connect(&m_picture, &VeilPicture::settled, this, &WinTransp::pictureSettled);
    connect(&m_style, &VeilStyle::drawingChanged, this, [this] {
        m_shape.redraw();
        m_spacing.redraw();
    });
    // The panel hears the new format before the shape takes it up.
    connect(&m_style, &VeilStyle::formatChanged, this, [this](const Veil::LengthFormat &format) {
        emit lengthFormatChanged(format);
        m_shape.formatChanged();
    });
    connect(&m_activation, &VeilActivation::activeChanged, this, &WinTransp::activeChanged);
}

void WinTransp::construct()
{
    // Before winId: the alpha channel must be asked for before the native window exists.
    m_sheet.setup(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    // Creates the native window now, so followScreen finds a window handle to follow.
    winId();
    m_style.followScreen();
    emit lengthFormatChanged(lengthFormat());
    platform::desktop().clearWindowTitle(this);
    resize(300, 200);
    setFreeSizeLimits();
    // The paint routine fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    // Moves arrive without a button held, for the pointer readout and the spacing spans.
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

void WinTransp::resizeEvent(QResizeEvent *event)
{
    // The label keeps to the veil: a smaller veil may send it to another side of the shape.
    QWidget::resizeEvent(event);
    m_shape.redraw();
}

void WinTransp::writePointer(QPoint device)
{
    // Points from devicePosition are already held to 16 bits, so these casts keep their values.
    emit pointerMoved(qint16(device.x()), qint16(device.y()));
    // The veil's device origin plus this point: origin (100, 50) and point (10, 20) give (110,
    // 70).
    emit pointerOnDesktop(platform::desktop().deviceOrigin(this) + device);
}

void WinTransp::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = VeilPointer::devicePosition(this, event);
    writePointer(at);
    // During a drag the shape takes every move; otherwise the spacing tool sees it.
    if (m_shape.mouseDown())
        m_shape.track(at, event->modifiers());
    else
        m_spacing.pointerMoved(at, event->modifiers());
}

void WinTransp::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = VeilPointer::devicePosition(this, event);
    // Any left press ends the wait for a region double-click before this press may start another.
    m_spacing.dropPendingRegion();
    // In spacing mode the click measures; otherwise it begins a shape, given whether Space is
    // held.
    if (m_spacing.active())
        m_spacing.click(at, event->modifiers());
    else
        m_shape.press(at, event->modifiers(), platform::system().spaceKey());
}

void WinTransp::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases always go to the shape, even in spacing mode.
    if (event->button() == Qt::LeftButton)
        m_shape.release(VeilPointer::devicePosition(this, event), event->modifiers());
}

// Otherwise the second press of a double-click is a press like any other.
void WinTransp::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_spacing.doubleClick())
        QWidget::mouseDoubleClickEvent(event);
}

void WinTransp::wheelEvent(QWheelEvent *event)
{
    // A wheel turn the spacing tool does not use goes to QWidget's default handling.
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
    // A hidden veil cannot stay in spacing mode.
    if (m_spacing.active())
        setSpacingMode(false);
    emit pointerGone();
    QWidget::hideEvent(event);
}

void WinTransp::TranspWin(qint16 PrCentTransp)
{
    const int percent = VeilSheet::validPercent(PrCentTransp);
    emit opacityChanged(percent);
    // Only a translucent sheet is repainted; without a compositor the window's opacity changes
    // instead.
    if (m_sheet.setPercent(this, percent))
        m_repaint.damage(deviceRect());
}

// Draws what the tools left; their steps run when they are asked for.
void WinTransp::paintEvent(QPaintEvent *event)
{
    // Told first: the pacer counts this paint as the frame going out.
    m_repaint.painted();
    const QList<DrawOp> &spans = m_spacing.drawing();
    // The spans lie over the shape; without spans, the shape's list is passed without a joined
    // copy.
    m_sheet.paint(this, event, m_style.look(), spans.isEmpty() ? m_shape.drawing() : m_shape.drawing() + spans);
}
