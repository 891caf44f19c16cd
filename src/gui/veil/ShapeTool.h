// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/Measurement.h"
#include "core/veil/ShapeState.h"
#include "gui/veil/VeilLook.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRegion>

#include <functional>

class QKeyEvent;

// The shape as the pointer and the keys drive it: the drag that sizes it, the space bar that
// moves it, the arrows that nudge it, Escape and Backspace that erase it. It holds the
// measurement and what a paint draws of it, worked out once per step; all in device pixels.
class ShapeTool : public QObject {
    Q_OBJECT
public:
    explicit ShapeTool(std::function<VeilLook()> look, QObject *parent = nullptr);

    const Measurement &measurement() const { return m_measure; }
    const PaintRequest &request() const { return m_request; }
    bool mouseDown() const { return m_mouseDown; }
    bool spaceHeld() const { return m_spaceDown; }
    const QList<DrawOp> &drawing() const { return m_ops; }
    // Where the size label is drawn now; empty when there is none.
    QRect labelBox() const;

    // Runs the step at once, says what it left, and damages what changed on screen.
    void apply(const PaintRequest &request);
    // No drag, no anchor, no shape: as the veil opens.
    void reset();
    // The button went down at p; spaceDown: the space bar as the keyboard has it now.
    void press(QPoint p, Qt::KeyboardModifiers modifiers, bool spaceDown);
    // The pointer moved to p with the button down, or the button came up there.
    void track(QPoint p, Qt::KeyboardModifiers modifiers);
    void release(QPoint p, Qt::KeyboardModifiers modifiers);
    // The box becomes the shape as a drag from its top-left to its bottom-right pixel makes it.
    void makeShape(const QRect &box);
    // The measurement's keys; visible: arrows only act on a veil that shows.
    bool takeKeyPress(const QKeyEvent *event, bool visible);
    bool takeKeyRelease(const QKeyEvent *event);
    // The look changed without a step (colour, label, veil size): the drawing follows.
    void redraw();
    // The unit or the screen's ratio changed: the readouts and the label follow.
    void formatChanged();

signals:
    void readoutsChanged(const Readouts &texts);
    void shapeChanged(bool exists);
    void mouseDownChanged(bool down);
    // Where the pointer is, when a press or a release is taken.
    void pointerAt(QPoint device);
    void damaged(const QRegion &region);

private:
    void setMouseDown(bool down);
    void setDrawing(QList<DrawOp> ops);
    QList<DrawOp> drawingOf(const Measurement &m) const;
    void nudge(int key, Qt::KeyboardModifiers modifiers);

    std::function<VeilLook()> m_look;
    Measurement m_measure;
    PaintRequest m_request;   // the last one, already carried out
    QList<DrawOp> m_ops;      // the shape as the last step left it: what a paint draws
    bool m_mouseDown = false; // the button went down in the veil and is not released yet
    bool m_spaceDown = false;
};
