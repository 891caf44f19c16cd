// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"
#include "core/veil/EdgeFinder.h"
#include "gui/platform/BeneathRequest.h"
#include "gui/veil/VeilLook.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <functional>

class QKeyEvent;
class QWheelEvent;
class QWidget;

// The veil's spacing mode: measures without a drag. What lies beneath the veil is captured once,
// and the spans of like-coloured pixels through the pointer are drawn as it moves, once the
// capture has come; a click makes their box the shape, a double-click right after it the similar
// region. All in device pixels.
class SpacingTool : public QObject {
    Q_OBJECT
public:
    // veil: the window whose beneath is captured, and whose pointer it follows.
    SpacingTool(QWidget *veil, std::function<VeilLook()> look);

    bool active() const { return m_active; }
    int tolerance() const { return m_tolerance; }
    // What it draws now over the shape; empty when it draws nothing.
    const QList<DrawOp> &drawing() const { return m_ops; }
    // What it measures on: the last capture of what lies beneath.
    const QImage &capture() const { return m_capture; }
    // A capture was asked for and has not come yet.
    bool capturing() const { return !m_request.isNull(); }
    // The last capture could not be made: the mode says so where its label goes, and measures
    // nothing.
    bool unreadable() const { return m_unreadable; }

    // Enters (capturing what lies beneath) or leaves; allowed: whether the veil may enter now.
    // activeChanged says what holds either way.
    void setActive(bool on, bool allowed);
    // Held to 0..Veil::MaxSpacingTolerance; the spans under the pointer follow.
    void setTolerance(int tolerance);
    // Captures again, as the user asks when what lies beneath has changed; the spans show
    // again once it has come. Replaces a capture still on its way.
    void recapture();
    // The pointer moved to p (the spans follow while active), or left the veil.
    void pointerMoved(QPoint p, Qt::KeyboardModifiers modifiers);
    // Gone is not heeded while a capture is on its way.
    void pointerGone();
    void click(QPoint p, Qt::KeyboardModifiers modifiers);
    // True when the double-click made the similar region the shape.
    bool doubleClick();
    // True when the wheel turned the tolerance.
    bool wheel(QWheelEvent *event);
    // Escape leaves; Shift and Ctrl choose the axes. True when the key was used up.
    bool takeKey(const QKeyEvent *event);
    // A press ends the wait for a double-click.
    void dropPendingRegion();
    // The look changed: the spans are drawn anew.
    void redraw();

signals:
    void activeChanged(bool on);
    // The user turned the wheel: the tolerance to keep.
    void toleranceChosen(int tolerance);
    // A click at p made box the shape to draw; a double-click, the region.
    void boxChosen(QPoint p, const QRect &box);
    void regionChosen(const QRect &box);
    void damaged(const QRegion &region);

private:
    void clear();
    void captured(platform::BeneathRequest *request, const QImage &beneath);
    QList<DrawOp> spansOps(const VeilLook &look) const;
    QList<DrawOp> unreadableOps(const VeilLook &look) const;
    void cancelCapture();

    QWidget *m_veil;
    std::function<VeilLook()> m_look;
    bool m_active = false;
    int m_tolerance = Veil::DefaultSpacingTolerance;
    QImage m_capture;                             // what lay beneath, in device pixels
    QPointer<platform::BeneathRequest> m_request; // the capture on its way, a child of this
    bool m_unreadable = false;
    QList<DrawOp> m_ops;      // the spans as drawn now
    QPoint m_pointer{-1, -1}; // the last device pixel the pointer was seen on
    bool m_pointerIn = false; // and it has not left the veil since
    Qt::KeyboardModifiers m_keys;
    int m_wheelRest = 0; // eighths of a degree not yet turned into a step
    // After the click that made a shape, a double-click makes the similar region the shape
    // instead: the capture is kept until the double-click could come.
    bool m_regionPending = false;
    QTimer m_regionWindow;
};
