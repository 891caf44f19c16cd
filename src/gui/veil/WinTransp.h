// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"
#include "gui/util/Flag.h"
#include "gui/util/FramePacer.h"
#include "gui/platform/SeeThrough.h"
#include "core/veil/DrawList.h"
#include "core/veil/EdgeFinder.h"
#include "core/veil/SpacingMarks.h"
#include "core/veil/ShapeInk.h"
#include "core/veil/ShapeState.h"
#include "core/veil/Units.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class PictureDecode;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The veil: the translucent window laid over the screen, in which the user draws the shape. It
// knows nothing of the panel or the application object: it says what happened through its
// signals and is told what it needs. The shape, the pointer, the damage and the painting are in
// device pixels, the screen's own; only the window's geometry is in Qt's logical pixels.
//
// Its spacing mode measures without a drag: what lies beneath is captured once, and the spans of
// like-coloured pixels through the pointer are drawn as it moves; a click makes their box the shape.
class WinTransp : public QWidget, public platform::SeeThrough {
    Q_OBJECT
public:
    static constexpr int MinWidth = 72;
    static constexpr int MinHeight = 64;
    static constexpr int MaxSize = 32000;

    WinTransp();
    // Window settings, then the veil's opening.
    void construct();

    Flag MouseDwn{false};   // the button went down in the veil and is not released yet
    Flag DrapDess{false};   // a shape exists

    // Erase/draw the shape: runs the step at once, says what it left, and asks for a repaint of
    // what changed on screen.
    void EffDessForm(qint16 x, qint16 y, bool centre, bool carre, bool oval, bool queDepl, bool queEff);
    void EffDessForm(const PaintRequest &request);
    // Sets the veil's opacity in per cent; out of range is reported and taken as 50. With a
    // compositor only the sheet fades: the shape and its label stay opaque.
    void TranspWin(qint16 PrCentTransp);
    // Lays a picture into the veil (remember: the panel keeps it for the settings) once it is
    // decoded off the GUI thread, or beeps when it cannot be shown; removes it. Either drops a
    // decode still running.
    void AjouImgDeFond(const FileElement &file, bool remember);
    void EffImgDeFond();
    // A picture is being decoded; pictureSettled says when it is over.
    bool pictureLoading() const;
    // The floating palette whose activation is no deactivation of the veil.
    void setPaletteWindow(QWidget *palette) { m_palette = palette; }
    // The palette lost the activation it took from the veil: to the veil itself, or elsewhere,
    // which deactivates the veil.
    void panelDeactivated();
    // The measurement's keys (Escape, Backspace, the space bar, the arrows), wherever the
    // program has the keyboard: true when the key was one of them and has been acted on.
    bool takeKeyPress(QKeyEvent *event);
    bool takeKeyRelease(QKeyEvent *event);
    // The space bar as the key events and the press's look at the keyboard left it.
    bool spaceHeld() const { return m_spaceDown; }
    // A repaint waits for the next frame of the screen.
    bool framePending() const { return m_pacer.pending(); }
    // Width limits first, then height, as the window settings lay them down.
    void setSizeLimits(QSize minimum, QSize maximum);
    // The window's own limits: 72 x 64 to 32000 x 32000.
    void setFreeSizeLimits();

    // The sheet's opacity as the user sees it (0 to 1), whether the window itself fades (no
    // compositor) or only its sheet; -1 before the first TranspWin.
    double sheetOpacity() const { return m_percent < 0 ? -1.0 : m_percent / 100.0; }
    // Painted with an alpha channel over what lies under it: decided when the window is made.
    bool translucent() const { return m_translucent; }
    Veil::ShapeColour shapeColour() const { return m_colour; }
    bool labelShown() const { return m_labelShown; }
    Veil::Units units() const { return m_units; }
    // How lengths show: the chosen unit at the ratio of the screen the veil is on.
    Veil::LengthFormat lengthFormat() const;
    // The veil's own size in device pixels.
    QRect deviceRect() const;
    // Where the size label is drawn now; empty when there is none.
    QRect labelBox() const;

    // Read-only views for the panel and for tests.
    qint16 memX() const { return MemX; }
    qint16 memY() const { return MemY; }
    const PaintRequest &paintRequest() const { return m_request; }
    const ShapeState &shape() const { return m_shape; }
    const QImage &backdrop() const { return m_backdrop; }

    bool spacingMode() const { return m_spacing; }
    int spacingTolerance() const { return m_tolerance; }
    // What the spacing mode draws now over the shape; empty when it draws nothing.
    const QList<DrawOp> &spacingDrawing() const { return m_spacingOps; }
    // What the spacing mode measures on: the last capture of what lies beneath.
    const QImage &capturedBeneath() const { return m_capture; }

    void setSheetHidden(bool hidden) override { m_sheetHidden = hidden; }

public slots:
    void setShapeColour(Veil::ShapeColour colour);
    void setLabelShown(bool shown);
    void setUnits(Veil::Units units);
    // Enters the spacing mode (capturing what lies beneath) or leaves it. A hidden veil, or one
    // in a drag, does not enter; spacingModeChanged says what holds either way.
    void setSpacingMode(bool on);
    // Held to 0..255; the spans under the pointer follow.
    void setSpacingTolerance(int tolerance);

signals:
    void pointerMoved(qint16 x, qint16 y);          // in the veil's device pixels
    // The same position on the desktop (device pixels, the X root's coordinates); then its
    // leaving the veil, or the veil hiding.
    void pointerOnDesktop(QPoint device);
    void pointerGone();
    void readoutsChanged(const Readouts &texts);    // after each step
    void shapeChanged(bool exists);                 // DrapDess
    void mouseDownChanged(bool down);               // MouseDwn
    void activeChanged(bool active);                // Event_Activate / Event_Deactivate
    void opacityChanged(int percent);               // a valid percentage, before it is applied
    void pictureChanged(const FileElement &file);   // a picture to remember was laid in
    void pictureRemoved();
    // The decode AjouImgDeFond started is over: the picture shows, or it was refused with a beep.
    void pictureSettled(bool shown);
    // The unit or the screen's ratio changed: how the pointer's position is to be shown.
    void lengthFormatChanged(const Veil::LengthFormat &format);
    void spacingModeChanged(bool on);
    // The user turned the wheel in the spacing mode: the tolerance to keep.
    void spacingToleranceChosen(int tolerance);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    // Writes the pointer's coordinates (to whoever shows them).
    void EcrireCoord(qint16 x, qint16 y);
    // One sizing or moving step at the pointer, with the keys the event carried.
    void trackPointer(qint16 x, qint16 y, Qt::KeyboardModifiers modifiers);
    void nudge(int key, Qt::KeyboardModifiers modifiers);
    // Escape during a drag: the shape goes, and the rest of the drag draws nothing.
    void cancelDrag();
    // The shape as it stands, in its ink, and its label: what a paint draws while it exists.
    QList<DrawOp> shapeDrawing() const;
    Veil::ShapeInk ink() const;
    // The drawing changed without a step (colour, label, veil size): repaint what it covers.
    void redrawShape();
    // Asks for the repaint of damaged (device pixels) at the next frame.
    void damage(const QRegion &damaged);
    // The pointer's device pixel, kept in 16 bits.
    QPoint devicePosition(const QMouseEvent *event) const;
    // The widget's font at the screen's ratio: the label reads as large as the panel's texts.
    QFont labelFont() const;
    // The screen's ratio or the unit changed: the readouts and the label follow.
    void lengthFormatUpdated();

    // The spacing mode (WinTranspSpacing.cpp).
    void captureBeneath();
    // The spans through the device pixel p, with the keys held, replace the ones drawn.
    void showSpans(QPoint p, Qt::KeyboardModifiers modifiers);
    void redrawSpans();
    void clearSpans();
    void spacingClick(QPoint p, Qt::KeyboardModifiers modifiers);
    // The box becomes the shape as a drag from its top-left to its bottom-right pixel makes it.
    void makeShape(const QRect &box);
    // The key the keyboard event is about joins or leaves the held ones.
    bool takeSpacingKey(QKeyEvent *event);
    void dropPendingRegion();

    qint16 MemX = -1;   // the anchor: where the drag started
    qint16 MemY = -1;
    PaintRequest m_request;   // the last one, already carried out
    ShapeState m_shape;
    QList<DrawOp> m_ops;   // the shape as the last step left it: what a paint draws
    QImage m_backdrop;
    QPointer<PictureDecode> m_pictureDecode;   // the picture on its way, a child of the veil
    bool m_translucent = false;
    int m_percent = -1;
    Veil::ShapeColour m_colour = Veil::ShapeColour::Magenta;
    bool m_labelShown = true;
    Veil::Units m_units = Veil::Units::Pixels;
    Language::Choice m_language = Language::Choice::French;
    qreal m_ratio = 1;   // the ratio the shape's device pixels were taken at
    QPointer<QWidget> m_palette;
    bool m_activeBehindPanel = false;
    bool m_spaceDown = false;
    QRegion m_damage;   // asked for, waiting for its frame
    bool m_sheetHidden = false;
    bool m_spacing = false;
    int m_tolerance = Veil::DefaultSpacingTolerance;
    QImage m_capture;            // what lay beneath, in device pixels
    QList<DrawOp> m_spacingOps;  // the spans as drawn now
    QPoint m_pointer{-1, -1};    // the last device pixel the pointer was seen on
    Qt::KeyboardModifiers m_spacingKeys;
    int m_wheelRest = 0;         // eighths of a degree not yet turned into a step
    // After the click that made a shape, a double-click makes the similar region the shape
    // instead: the capture is kept until the double-click could come.
    bool m_regionPending = false;
    QTimer m_regionWindow;
    FramePacer m_pacer{this, [this] { update(std::exchange(m_damage, QRegion())); }};
};
