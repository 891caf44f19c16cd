// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/SeeThrough.h"
#include "gui/util/FileElement.h"
#include "gui/veil/ShapeTool.h"
#include "gui/veil/SpacingTool.h"
#include "gui/veil/VeilActivation.h"
#include "gui/veil/VeilKeys.h"
#include "gui/veil/VeilPicture.h"
#include "gui/veil/VeilRepaint.h"
#include "gui/veil/VeilSheet.h"
#include "gui/veil/VeilStyle.h"

#include <QWidget>

// The veil: the translucent window laid over the screen, in which the user measures. It forwards
// input to its tools (the shape, the spacing mode), paints what they draw over its picture, and
// says what happened through its signals: it knows nothing of the panel or the application. The
// shape, the pointer, the damage and the painting are in device pixels; only the window's
// geometry is in Qt's logical pixels.
class WinTransp : public QWidget, public platform::SeeThrough {
    Q_OBJECT
public:
    static constexpr int MinWidth = 72, MinHeight = 64, MaxSize = 32000;

    WinTransp();
    // Window settings, then the veil's opening.
    void construct();

    void EffDessForm(const PaintRequest &request) { m_shape.apply(request); }
    // The veil's opacity in per cent; out of range is reported and taken as 50. With a
    // compositor only the sheet fades: the shape and its label stay opaque.
    void TranspWin(qint16 PrCentTransp);
    void AjouImgDeFond(const FileElement &file, bool remember) { m_picture.load(file, remember); }
    void EffImgDeFond() { m_picture.remove(); }
    bool pictureLoading() const { return m_picture.loading(); }
    // The floating palette whose activation is no deactivation of the veil.
    void setPaletteWindow(QWidget *palette) { m_activation.setPalette(palette); }
    // The palette lost the activation it took from the veil: to the veil, or elsewhere.
    void panelDeactivated() { m_activation.paletteDeactivated(); }
    // The measurement's keys, wherever the program has the keyboard: true when acted on.
    bool takeKeyPress(QKeyEvent *event) { return m_keys.press(event); }
    bool takeKeyRelease(QKeyEvent *event) { return m_keys.release(event); }
    bool spaceHeld() const { return m_shape.spaceHeld(); }
    bool framePending() const { return m_repaint.pending(); }
    // Width limits first, then height, as the window settings lay them down.
    void setSizeLimits(QSize minimum, QSize maximum);
    void setFreeSizeLimits() { setSizeLimits(QSize(MinWidth, MinHeight), QSize(MaxSize, MaxSize)); }

    // The sheet's opacity as the user sees it (0 to 1); -1 before the first TranspWin.
    double sheetOpacity() const { return m_sheet.percent() < 0 ? -1.0 : m_sheet.percent() / 100.0; }
    // Painted with an alpha channel over what lies under it: decided when the window is made.
    bool translucent() const { return m_sheet.translucent(); }
    Veil::ShapeColour shapeColour() const { return m_style.colour(); }
    bool labelShown() const { return m_style.labelShown(); }
    Veil::Units units() const { return m_style.units(); }
    Veil::LengthFormat lengthFormat() const { return m_style.lengthFormat(); }
    QRect deviceRect() const { return m_style.deviceRect(); }

    // Read-only views for the panel and for tests.
    bool mouseDown() const { return m_shape.mouseDown(); } // a drag in the veil
    bool shapeExists() const { return m_shape.measurement().exists; }
    qint16 memX() const { return m_shape.measurement().MemX; }
    qint16 memY() const { return m_shape.measurement().MemY; }
    const ShapeState &shape() const { return m_shape.measurement().shape; }
    const PaintRequest &paintRequest() const { return m_shape.request(); }
    QRect labelBox() const { return m_shape.labelBox(); }
    const QImage &backdrop() const { return m_picture.image(); }
    bool spacingMode() const { return m_spacing.active(); }
    int spacingTolerance() const { return m_spacing.tolerance(); }
    const QList<DrawOp> &spacingDrawing() const { return m_spacing.drawing(); }
    const QImage &capturedBeneath() const { return m_spacing.capture(); }

    void setSheetHidden(bool hidden) override { m_sheet.setHidden(hidden); }

public slots:
    void setShapeColour(Veil::ShapeColour colour) { m_style.setColour(colour); }
    void setLabelShown(bool shown) { m_style.setLabelShown(shown); }
    void setUnits(Veil::Units units) { m_style.setUnits(units); }
    // A hidden veil, or one in a drag, does not enter; spacingModeChanged says what holds.
    void setSpacingMode(bool on) { m_spacing.setActive(on, isVisible() && !mouseDown()); }
    void setSpacingTolerance(int tolerance) { m_spacing.setTolerance(tolerance); }

signals:
    void pointerMoved(qint16 x, qint16 y); // in the veil's device pixels
    // The same position on the desktop (device pixels, the X root's); then its leaving.
    void pointerOnDesktop(QPoint device);
    void pointerGone();
    void readoutsChanged(const Readouts &texts); // after each step
    void shapeChanged(bool exists);
    void mouseDownChanged(bool down);
    void activeChanged(bool active);
    void opacityChanged(int percent);             // a valid percentage, before it is applied
    void pictureChanged(const FileElement &file); // a picture to remember was laid in
    void pictureRemoved();
    void pictureSettled(bool shown); // the picture shows, or was refused
    void lengthFormatChanged(const Veil::LengthFormat &format);
    void spacingModeChanged(bool on);
    void spacingToleranceChosen(int tolerance); // turned with the wheel

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void writePointer(QPoint device);

    // The sheet first: a capture still on its way when the tools go puts it back.
    VeilSheet m_sheet;
    VeilPicture m_picture{this};
    VeilStyle m_style{this, m_picture};
    ShapeTool m_shape{[this] { return m_style.look(); }, this};
    SpacingTool m_spacing{this, [this] { return m_style.look(); }};
    VeilKeys m_keys{this, m_shape, m_spacing, [this](bool on) { setSpacingMode(on); }};
    VeilActivation m_activation{this};
    VeilRepaint m_repaint{this};
};
