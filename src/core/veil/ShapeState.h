// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// The keys that shape a drag: Alt (from the centre), Shift (square), Ctrl (oval).
struct ShapeKeys {
    bool centre = false, square = false, oval = false;
};

// What the last EffDessForm call asked of the next paint pass: the pointer and the modes.
struct PaintRequest {
    qint16 P_Xnbre = 20, P_Ynbre = 20;
    bool P_DrapCentre = false, P_DrapCarre = false, P_DrapOval = false, P_DrapQueDepl = false, P_DrapQueEff = true;

    // Erase the shape.
    static PaintRequest erase() { return PaintRequest(); }
    // Size the shape from the anchor to the pointer.
    static PaintRequest resize(qint16 x, qint16 y, ShapeKeys keys)
    {
        return PaintRequest{x, y, keys.centre, keys.square, keys.oval, false, false};
    }
    // Move the shape with the pointer; the keys are kept for the sizing that may follow.
    static PaintRequest move(qint16 x, qint16 y, ShapeKeys keys = {})
    {
        return PaintRequest{x, y, keys.centre, keys.square, keys.oval, true, false};
    }
};

// The shape's box, radii and drag direction, carried from one paint pass to the next.
// The box covers the pixels RectL..RectL+RectW-1 and RectT..RectT+RectH-1.
struct ShapeState {
    qint16 RectL = 0, RectT = 0, RectW = 0, RectH = 0, RayonW = 0, RayonH = 0;
    bool SignPlusX = false, SignPlusY = false, MemDrCentre = false, MemDrCarre = false, MemDrOval = false;
};

// The three texts of the panel's readout labels.
struct Readouts {
    QString size, diagonal, angle;
    friend bool operator==(const Readouts &, const Readouts &) = default;
};
