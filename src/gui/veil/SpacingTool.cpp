// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/SpacingTool.h"

#include "core/text/Localisation.h"
#include "core/veil/SizeLabel.h"
#include "core/veil/SpacingMarks.h"
#include "gui/platform/BeneathRequest.h"
#include "gui/platform/DesktopWindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {
// One notch of the wheel; with Alt, a single step for the fine end of the range.
constexpr int ToleranceStep = 5;
constexpr int WheelNotch = 120;
} // namespace

SpacingTool::SpacingTool(QWidget *veil, std::function<VeilLook()> look)
    : QObject(veil), m_veil(veil), m_look(std::move(look))
{
    m_regionWindow.setSingleShot(true);
    connect(&m_regionWindow, &QTimer::timeout, this, &SpacingTool::dropPendingRegion);
}

void SpacingTool::setActive(bool on, bool allowed)
{
    if (on && !m_active && !allowed)
        on = false;
    if (on != m_active) {
        m_active = on;
        dropPendingRegion();
        if (on) {
            recapture();
        } else {
            cancelCapture();
            clear();
            m_capture = QImage();
            m_unreadable = false;
        }
    }
    emit activeChanged(m_active);
}

void SpacingTool::setTolerance(int tolerance)
{
    tolerance = qBound(0, tolerance, Veil::MaxSpacingTolerance);
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    redraw();
}

void SpacingTool::recapture()
{
    // The capture must not see the spans drawn before it, nor measure on the last one meanwhile.
    clear();
    m_capture = QImage();
    m_unreadable = false;
    cancelCapture();
    auto *request = new platform::BeneathRequest(this);
    m_request = request;
    connect(request, &platform::BeneathRequest::ready, this,
            [this, request](const QImage &beneath) { captured(request, beneath); });
    connect(request, &platform::BeneathRequest::failed, this, [this, request] { captured(request, {}); });
    platform::desktop().captureBeneath(m_veil, request);
}

void SpacingTool::captured(platform::BeneathRequest *request, const QImage &beneath)
{
    // Still emitting: deleted once back in the event loop.
    request->deleteLater();
    if (request != m_request)
        return;
    m_request = nullptr;
    m_capture = Veil::spacingCapture(beneath);
    // Measuring a black or empty picture would mislead: the user is told instead.
    m_unreadable = m_capture.isNull();
    // The pointer may rest on the veil: its spans show without waiting for a move.
    if (m_pointerIn)
        redraw();
}

void SpacingTool::cancelCapture()
{
    // The veil comes back at once.
    delete m_request.data();
}

void SpacingTool::pointerMoved(QPoint p, Qt::KeyboardModifiers modifiers)
{
    m_pointer = p;
    m_pointerIn = true;
    if (!m_active)
        return;
    m_keys = modifiers;
    redraw();
}

void SpacingTool::pointerGone()
{
    // A veil taken off the screen for the capture sends the pointer away and back, with no move.
    if (capturing())
        return;
    m_pointerIn = false;
    clear();
}

void SpacingTool::redraw()
{
    if (!m_active)
        return;
    const VeilLook look = m_look();
    QList<DrawOp> ops = m_unreadable ? unreadableOps(look) : spansOps(look);
    if (ops == m_ops)
        return;
    const QRegion region = Veil::spacingDamage(m_ops, ops, look.veil);
    m_ops = std::move(ops);
    if (!region.isEmpty())
        emit damaged(region);
}

QList<DrawOp> SpacingTool::spansOps(const VeilLook &look) const
{
    const std::optional<Veil::Spans> spans = Veil::spansAt(m_capture, m_pointer, m_tolerance);
    if (!spans)
        return {};
    const Veil::SpacingAxes axes =
        Veil::spacingAxes(m_keys.testFlag(Qt::ShiftModifier), m_keys.testFlag(Qt::ControlModifier));
    // Automatic: the ink that stands out from the colour being measured.
    const Veil::ShapeInk ink = look.colour == Veil::ShapeColour::Automatic
                                   ? Veil::contrastingInk({m_capture.pixel(spans->start)})
                                   : Veil::fixedInk(look.colour);
    QString text;
    QSize size;
    if (look.labelShown) {
        text = Veil::spacingLabelText(*spans, axes, m_tolerance, look.format);
        size = look.labelSize(text);
    }
    return Veil::spacingOps(*spans, axes, ink, text, size, look.veil);
}

QList<DrawOp> SpacingTool::unreadableOps(const VeilLook &look) const
{
    // Shown whatever the label choice: without it the mode would look merely idle.
    if (!m_pointerIn)
        return {};
    const Veil::ShapeInk ink = look.colour == Veil::ShapeColour::Automatic
                                   ? Veil::contrastingInk({look.background.rgb()})
                                   : Veil::fixedInk(look.colour);
    const QString text = Localisation::Txt_EspacImpo();
    // Where the spans' label would go, clear of the pointer.
    const int c = Veil::SpacingPointerClearance;
    const QRect around(m_pointer.x() - c, m_pointer.y() - c, 2 * c + 1, 2 * c + 1);
    const QRect box = Veil::labelPlacement(around, look.labelSize(text), look.veil);
    if (box.isEmpty())
        return {};
    return {DrawOp::label(box, text, ink.labelFill, ink.labelText)};
}

void SpacingTool::clear()
{
    if (m_ops.isEmpty())
        return;
    const QRegion region = Veil::spacingDamage(m_ops, {}, m_look().veil);
    m_ops.clear();
    if (!region.isEmpty())
        emit damaged(region);
}

void SpacingTool::click(QPoint p, Qt::KeyboardModifiers modifiers)
{
    // Nothing to measure on yet: the mode waits for its capture.
    if (capturing())
        return;
    const std::optional<Veil::Spans> spans = Veil::spansAt(m_capture, p, m_tolerance);
    const Veil::SpacingAxes axes =
        Veil::spacingAxes(modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    const QImage capture = m_capture;
    setActive(false, true);
    if (!spans)
        return;
    emit boxChosen(p, Veil::spacingBox(*spans, axes));
    m_capture = capture;
    m_pointer = p;
    m_regionPending = true;
    m_regionWindow.start(QApplication::doubleClickInterval());
}

bool SpacingTool::doubleClick()
{
    if (!m_regionPending)
        return false;
    // The click's pixel, not the second one's: the region is the one the shape was made from.
    const QRect region = Veil::regionAt(m_capture, m_pointer, m_tolerance);
    dropPendingRegion();
    if (!region.isNull())
        emit regionChosen(region);
    return true;
}

void SpacingTool::dropPendingRegion()
{
    m_regionWindow.stop();
    if (!m_regionPending)
        return;
    m_regionPending = false;
    if (!m_active)
        m_capture = QImage();
}

bool SpacingTool::wheel(QWheelEvent *event)
{
    if (!m_active)
        return false;
    // X turns Alt with the wheel into a sideways turn.
    const QPoint turn = event->angleDelta();
    m_wheelRest += turn.y() != 0 ? turn.y() : turn.x();
    const int notches = m_wheelRest / WheelNotch;
    m_wheelRest -= notches * WheelNotch;
    event->accept();
    if (notches == 0)
        return true;
    const int step = event->modifiers().testFlag(Qt::AltModifier) ? 1 : ToleranceStep;
    const int before = m_tolerance;
    setTolerance(m_tolerance + notches * step);
    if (m_tolerance != before)
        emit toleranceChosen(m_tolerance);
    return true;
}

bool SpacingTool::takeKey(const QKeyEvent *event)
{
    if (!m_active)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    const int key = event->key();
    if (press && key == Qt::Key_Escape) {
        setActive(false, true);
        return true;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        // The key's own event may or may not count it as held yet.
        Qt::KeyboardModifiers keys = event->modifiers();
        keys.setFlag(key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier, press);
        m_keys = keys;
        redraw();
    }
    // The modifiers go on to whoever else wants them.
    return false;
}
