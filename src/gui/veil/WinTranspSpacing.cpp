// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "gui/platform/DesktopWindows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {
// One notch of the wheel; with Alt, a single step for the fine end of the range.
constexpr int ToleranceStep = 5;
constexpr int WheelNotch = 120;
} // namespace

void WinTransp::setSpacingMode(bool on)
{
    if (on && !m_spacing && (!isVisible() || MouseDwn))
        on = false;
    if (on != m_spacing) {
        m_spacing = on;
        dropPendingRegion();
        if (on) {
            captureBeneath();
            // The pointer may already rest on the veil: its spans show without waiting for a move.
            if (underMouse() && m_pointer.x() >= 0)
                redrawSpans();
        } else {
            clearSpans();
            m_capture = QImage();
        }
    }
    emit spacingModeChanged(m_spacing);
}

void WinTransp::setSpacingTolerance(int tolerance)
{
    tolerance = qBound(0, tolerance, Veil::MaxSpacingTolerance);
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    redrawSpans();
}

void WinTransp::captureBeneath()
{
    // The capture must not see the spans drawn before it.
    clearSpans();
    m_capture = Veil::spacingCapture(platform::desktop().captureBeneath(this));
}

void WinTransp::showSpans(QPoint p, Qt::KeyboardModifiers modifiers)
{
    m_pointer = p;
    m_spacingKeys = modifiers;
    redrawSpans();
}

void WinTransp::redrawSpans()
{
    if (!m_spacing)
        return;
    QList<DrawOp> ops;
    if (const std::optional<Veil::Spans> spans = Veil::spansAt(m_capture, m_pointer, m_tolerance)) {
        const Veil::SpacingAxes axes = Veil::spacingAxes(m_spacingKeys.testFlag(Qt::ShiftModifier),
                                                         m_spacingKeys.testFlag(Qt::ControlModifier));
        // Automatic: the ink that stands out from the colour being measured.
        const Veil::ShapeInk spacingInk = m_colour == Veil::ShapeColour::Automatic
                                              ? Veil::contrastingInk({m_capture.pixel(spans->start)})
                                              : Veil::fixedInk(m_colour);
        QString text;
        QSize size;
        if (m_labelShown) {
            text = Veil::spacingLabelText(*spans, axes, m_tolerance, lengthFormat());
            const QFontMetrics metrics(labelFont());
            size = QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
        }
        ops = Veil::spacingOps(*spans, axes, spacingInk, text, size, deviceRect());
    }
    if (ops == m_spacingOps)
        return;
    damage(Veil::spacingDamage(m_spacingOps, ops, deviceRect()));
    m_spacingOps = std::move(ops);
}

void WinTransp::clearSpans()
{
    if (m_spacingOps.isEmpty())
        return;
    damage(Veil::spacingDamage(m_spacingOps, {}, deviceRect()));
    m_spacingOps.clear();
}

void WinTransp::spacingClick(QPoint p, Qt::KeyboardModifiers modifiers)
{
    const std::optional<Veil::Spans> spans = Veil::spansAt(m_capture, p, m_tolerance);
    const Veil::SpacingAxes axes =
        Veil::spacingAxes(modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    const QImage capture = m_capture;
    setSpacingMode(false);
    if (!spans)
        return;
    EcrireCoord(qint16(p.x()), qint16(p.y()));
    makeShape(Veil::spacingBox(*spans, axes));
    m_capture = capture;
    m_pointer = p;
    m_regionPending = true;
    m_regionWindow.start(QApplication::doubleClickInterval());
}

void WinTransp::dropPendingRegion()
{
    m_regionWindow.stop();
    if (!m_regionPending)
        return;
    m_regionPending = false;
    if (!m_spacing)
        m_capture = QImage();
}

void WinTransp::makeShape(const QRect &box)
{
    MemX = qint16(box.left());
    MemY = qint16(box.top());
    EffDessForm(PaintRequest::resize(MemX, MemY, {}));
    DrapDess = true;
    EffDessForm(PaintRequest::resize(qint16(box.right()), qint16(box.bottom()), {}));
}

void WinTransp::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_regionPending) {
        // The click's pixel, not the second one's: the region is the one the shape was made from.
        const QRect region = Veil::regionAt(m_capture, m_pointer, m_tolerance);
        dropPendingRegion();
        if (!region.isNull())
            makeShape(region);
        return;
    }
    // Otherwise the second press of a double-click is a press like any other.
    QWidget::mouseDoubleClickEvent(event);
}

void WinTransp::wheelEvent(QWheelEvent *event)
{
    if (!m_spacing) {
        QWidget::wheelEvent(event);
        return;
    }
    // X turns Alt with the wheel into a sideways turn.
    const QPoint turn = event->angleDelta();
    m_wheelRest += turn.y() != 0 ? turn.y() : turn.x();
    const int notches = m_wheelRest / WheelNotch;
    m_wheelRest -= notches * WheelNotch;
    event->accept();
    if (notches == 0)
        return;
    const int step = event->modifiers().testFlag(Qt::AltModifier) ? 1 : ToleranceStep;
    const int before = m_tolerance;
    setSpacingTolerance(m_tolerance + notches * step);
    if (m_tolerance != before)
        emit spacingToleranceChosen(m_tolerance);
}

bool WinTransp::takeSpacingKey(QKeyEvent *event)
{
    if (!m_spacing)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    const int key = event->key();
    if (press && key == Qt::Key_Escape) {
        setSpacingMode(false);
        return true;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        // The key's own event may or may not count it as held yet.
        Qt::KeyboardModifiers keys = event->modifiers();
        keys.setFlag(key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier, press);
        m_spacingKeys = keys;
        redrawSpans();
    }
    // The modifiers go on to whoever else wants them.
    return false;
}

void WinTransp::leaveEvent(QEvent *event)
{
    clearSpans();
    emit pointerGone();
    QWidget::leaveEvent(event);
}

void WinTransp::hideEvent(QHideEvent *event)
{
    if (m_spacing)
        setSpacingMode(false);
    emit pointerGone();
    QWidget::hideEvent(event);
}
