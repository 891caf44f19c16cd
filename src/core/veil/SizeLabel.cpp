// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/SizeLabel.h"

#include "core/text/Localisation.h"
#include "core/veil/Geometry.h"

#include <QStringList>

#include <array>

namespace Veil {

QRect labelPlacement(const QRect &shape, const QSize &label, const QRect &veil)
{
    if (shape.isEmpty() || label.isEmpty())
        return {};
    const int w = label.width(), h = label.height();
    const int right = shape.right() + 1 + LabelGap, left = shape.left() - LabelGap - w;
    const int below = shape.bottom() + 1 + LabelGap, above = shape.top() - LabelGap - h;
    const auto fits = [&](const QRect &r) { return veil.contains(r); };

    // The corners first, bottom-right the favourite; they never touch the shape's box.
    for (const QPoint corner :
         std::array{QPoint(right, below), QPoint(left, below), QPoint(right, above), QPoint(left, above)}) {
        const QRect r(corner, label);
        if (fits(r))
            return r;
    }
    // A label larger than the veil fits nowhere (and would make the bounds below cross).
    if (w > veil.width() || h > veil.height())
        return {};
    // Then along an edge, slid back onto the veil on the other axis: still outside the box on
    // the axis that keeps it apart.
    const int slidX = qBound(veil.left(), shape.right() + 1 - w, veil.right() + 1 - w);
    const int slidY = qBound(veil.top(), shape.bottom() + 1 - h, veil.bottom() + 1 - h);
    for (const QPoint at :
         std::array{QPoint(slidX, below), QPoint(slidX, above), QPoint(right, slidY), QPoint(left, slidY)}) {
        const QRect r(at, label);
        if (fits(r) && !r.intersects(shape))
            return r;
    }
    return {};
}

namespace {

QString filled(const QString &texte, const QString &size, const QString &place)
{
    const QStringList pieces = texte.split(Localisation::InsertionMark.toString());
    if (pieces.size() != 3)
        return size + QLatin1Char(' ') + place;
    return pieces[0] + size + pieces[1] + place + pieces[2];
}

QString sizeIn(int width, int height, const LengthFormat &format)
{
    return formatLength(width, format) + QStringLiteral(" \u00D7 ") + formatLength(height, format) + QLatin1Char(' ')
           + unitsSymbol(format.units);
}

} // namespace

QString labelText(const QString &texte, int width, int height, int left, int top)
{
    const QString size = formatNumber(width) + QStringLiteral(" \u00D7 ") + formatNumber(height);
    const QString place = formatNumber(left) + QStringLiteral(", ") + formatNumber(top);
    return filled(texte, size, place);
}

QString labelText(const QString &texte, int width, int height, int left, int top, const LengthFormat &format)
{
    if (!scaled(format.ratio))
        return labelText(texte, width, height, left, top);
    LengthFormat other = format;
    other.units = format.units == Units::Pixels ? Units::Points : Units::Pixels;
    const QString size = sizeIn(width, height, format) + QStringLiteral(" \u00B7 ") + sizeIn(width, height, other);
    const bool commaDecimals = format.units == Units::Points && format.language == Language::Choice::French;
    const QString place = formatLength(left, format) + (commaDecimals ? QStringLiteral("; ") : QStringLiteral(", "))
                          + formatLength(top, format);
    return filled(texte, size, place);
}

} // namespace Veil
