// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/ShapeInk.h"
#include "core/veil/Units.h"
#include "gui/veil/VeilLook.h"

#include <QObject>

class QWidget;
class VeilPicture;

// How the veil's tools draw: the user's display choices (colour, label, units) and the veil as
// it stands (its screen's ratio, font, palette, size and picture), handed to them as one look.
class VeilStyle : public QObject {
    Q_OBJECT
public:
    VeilStyle(QWidget *veil, const VeilPicture &picture);
    // The veil's window exists: from now on, a veil moved to another screen measures in that
    // screen's pixels.
    void followScreen();

    Veil::ShapeColour colour() const { return m_colour; }
    bool labelShown() const { return m_labelShown; }
    Veil::Units units() const { return m_units; }
    // The chosen unit at the ratio of the screen the veil is on.
    Veil::LengthFormat lengthFormat() const;
    QRect deviceRect() const;
    VeilLook look() const;

    void setColour(Veil::ShapeColour colour);
    void setLabelShown(bool shown);
    void setUnits(Veil::Units units);

signals:
    // The colour or the label changed: the tools draw anew.
    void drawingChanged();
    // The unit or the screen's ratio changed: the readouts and the label follow.
    void formatChanged(const Veil::LengthFormat &format);

private:
    void updateFormat();

    QWidget *m_veil;
    const VeilPicture &m_picture;
    bool m_labelShown = true;
    Veil::ShapeColour m_colour = Veil::ShapeColour::Magenta;
    Veil::Units m_units = Veil::Units::Pixels;
    Language::Choice m_language = Language::Choice::French;
    qreal m_ratio = 1; // the ratio the shape's device pixels were taken at
};
