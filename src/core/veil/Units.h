// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/Language.h"

#include <QString>

// The unit lengths are shown in: device pixels, or points (logical pixels, device / ratio).
namespace Veil {

enum class Units { Pixels, Points };

// The word kept in the display settings ("pixels", "points"), and back; an unknown word gives
// Pixels.
QString unitsKey(Units units);
Units unitsFromKey(const QString &key);

// "px" or "pt".
QString unitsSymbol(Units units);

// How to show a device length: in which unit, at the screen's ratio, with the language's
// decimal mark.
struct LengthFormat {
    Units units = Units::Pixels;
    qreal ratio = 1;
    Language::Choice language = Language::Choice::French;
};

// True when points and pixels differ on this screen.
bool scaled(qreal ratio);

// A device length or position: in pixels a whole number; in points device / ratio to the
// nearest tenth, the tenth shown only when not zero, with a decimal comma in French ("60,5")
// and a point in English ("60.5"). "-" only when negative, no grouping.
QString formatLength(int device, const LengthFormat &format);
// The same for a length that need not be whole (a diagonal): in pixels rounded to the nearest
// whole one, in points to the nearest tenth.
QString formatDistance(qreal device, const LengthFormat &format);
// "a, b" for a pair of lengths; "a; b" when the comma is a decimal mark in one of them.
QString formatPair(int a, int b, const LengthFormat &format);

} // namespace Veil
