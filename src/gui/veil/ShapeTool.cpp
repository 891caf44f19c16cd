// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/ShapeTool.h"

#include "core/veil/Damage.h"
#include "core/veil/Nudge.h"

#include <QKeyEvent>

namespace {
// An X pointer event carries the keyboard's state at the moment it happened, which is what the
// user held: no need to ask the server again.
ShapeKeys shapeKeys(Qt::KeyboardModifiers m)
{
    return {m.testFlag(Qt::AltModifier), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier)};
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

ShapeTool::ShapeTool(std::function<VeilLook()> look, QObject *parent) : QObject(parent), m_look(std::move(look)) {}

QList<DrawOp> ShapeTool::drawingOf(const Measurement &m) const
{
    if (!m.exists)
        return {};
    const VeilLook look = m_look();
    const Veil::ShapeInk ink =
        look.colour != Veil::ShapeColour::Automatic
            ? Veil::fixedInk(look.colour)
            : Veil::contrastingInk(Veil::outlineSamples(m.box(), look.background, look.backdrop));
    const QString label = look.labelShown ? m.labelText(look.format) : QString();
    return m.drawing(ink, label, look.labelSize(label), look.veil);
}

void ShapeTool::setDrawing(QList<DrawOp> ops)
{
    // Several steps in one frame add up: the repaint covers what is on screen now and what the
    // last step drew; nothing on either side, nothing to repaint.
    const QRect before = Veil::drawnBox(m_ops);
    m_ops = std::move(ops);
    const QRegion region = Veil::stepDamage(before, Veil::drawnBox(m_ops), m_look().veil);
    if (!region.isEmpty())
        emit damaged(region);
}

void ShapeTool::apply(const PaintRequest &request)
{
    m_request = request;
    const bool existed = m_measure.exists;
    m_measure = Veil::step(m_measure, request);
    setDrawing(drawingOf(m_measure));
    emit readoutsChanged(m_measure.readouts(m_look().format));
    if (m_measure.exists != existed)
        emit shapeChanged(m_measure.exists);
}

void ShapeTool::reset()
{
    setMouseDown(false);
    m_measure.MemX = -1;
    m_measure.MemY = -1;
    apply(PaintRequest::erase());
}

void ShapeTool::setMouseDown(bool down)
{
    if (std::exchange(m_mouseDown, down) != down)
        emit mouseDownChanged(down);
}

void ShapeTool::press(QPoint p, Qt::KeyboardModifiers modifiers, bool spaceDown)
{
    setMouseDown(true);
    // Held before the program had the keyboard, the space bar sent it no event: the caller asked.
    m_spaceDown = spaceDown;
    if (!(m_spaceDown && m_measure.exists)) {
        m_measure.MemX = qint16(p.x());
        m_measure.MemY = qint16(p.y());
    }
    emit pointerAt(p);
    track(p, modifiers);
}

void ShapeTool::track(QPoint p, Qt::KeyboardModifiers modifiers)
{
    const ShapeKeys keys = shapeKeys(modifiers);
    const qint16 x = qint16(p.x()), y = qint16(p.y());
    apply(m_spaceDown && m_measure.exists ? PaintRequest::move(x, y, keys) : PaintRequest::resize(x, y, keys));
}

void ShapeTool::release(QPoint p, Qt::KeyboardModifiers modifiers)
{
    if (!m_mouseDown)
        return;
    emit pointerAt(p);
    track(p, modifiers);
    setMouseDown(false);
}

void ShapeTool::makeShape(const QRect &box)
{
    m_measure.MemX = qint16(box.left());
    m_measure.MemY = qint16(box.top());
    apply(PaintRequest::resize(m_measure.MemX, m_measure.MemY, {}));
    apply(PaintRequest::resize(qint16(box.right()), qint16(box.bottom()), {}));
}

bool ShapeTool::takeKeyPress(const QKeyEvent *event, bool visible)
{
    const int key = event->key();
    if (key == Qt::Key_Space) {
        // X repeats a held key as release and press pairs: only the first press counts.
        if (!event->isAutoRepeat())
            m_spaceDown = true;
        return true;
    }
    if (key == Qt::Key_Escape && m_mouseDown) {
        // For the program the drag is over: the moves and the release still to come draw nothing.
        setMouseDown(false);
        apply(PaintRequest::erase());
        return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
        if (!m_mouseDown && m_measure.exists)
            apply(PaintRequest::erase());
        return true;
    }
    if (isArrow(key)) {
        // Ctrl and the logo key with an arrow belong to others (the window manager, the desktop).
        if (visible && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            nudge(key, event->modifiers());
        return true;
    }
    return false;
}

bool ShapeTool::takeKeyRelease(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space)
        return false;
    if (!event->isAutoRepeat())
        m_spaceDown = false;
    return true;
}

void ShapeTool::nudge(int key, Qt::KeyboardModifiers modifiers)
{
    // Every earlier request has already been carried out: the arrow builds on the shape as it is.
    if (m_mouseDown || !m_measure.exists)
        return;
    const int step = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 1;
    const int dx = key == Qt::Key_Right ? step : key == Qt::Key_Left ? -step : 0;
    const int dy = key == Qt::Key_Down ? step : key == Qt::Key_Up ? -step : 0;
    const ShapeState &s = m_measure.shape;
    apply(modifiers.testFlag(Qt::AltModifier) ? Veil::nudgeSize(s, m_measure.MemX, m_measure.MemY, dx, dy)
                                              : Veil::nudgeMove(s, dx, dy));
}

void ShapeTool::redraw()
{
    if (!m_measure.exists)
        return;
    QList<DrawOp> ops = drawingOf(m_measure);
    if (ops != m_ops)
        setDrawing(std::move(ops));
}

void ShapeTool::formatChanged()
{
    if (!m_measure.exists)
        return;
    emit readoutsChanged(m_measure.readouts(m_look().format));
    redraw();
}

QRect ShapeTool::labelBox() const
{
    for (const DrawOp &op : m_ops) {
        if (op.kind == DrawOp::Kind::Label)
            return op.box;
    }
    return {};
}
