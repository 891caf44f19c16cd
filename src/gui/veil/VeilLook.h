// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/ShapeInk.h"
#include "core/veil/Units.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// What the veil's tools draw with, as the veil stands now: the user's choices, the unit at the
// screen's ratio, the label's font in device pixels, the veil's own box and what shows under
// the shape.
struct VeilLook {
    Veil::ShapeColour colour = Veil::ShapeColour::Magenta;
    bool labelShown = true;
    Veil::LengthFormat format;
    QFont font;
    QRect veil;
    QColor background;
    QImage backdrop;

    // The box a label of this text takes: a little air around the text inside its border.
    QSize labelSize(const QString &text) const
    {
        const QFontMetrics metrics(font);
        return QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
    }
};
