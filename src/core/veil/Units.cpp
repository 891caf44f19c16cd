// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Units.h"

#include "core/veil/Geometry.h"

#include <QtMath>

#include <cmath>

namespace Veil {

// Maps Units to and from their settings words and symbols, and formats device lengths.
// formatLength goes through formatDistance, which rounds once to whole pixels or to tenths of
// points. formatPair builds on formatLength.
QString unitsKey(Units units) { return units == Units::Points ? QStringLiteral("points") : QStringLiteral("pixels"); }

Units unitsFromKey(const QString &key)
{
    // The word is trimmed and compared without case, so " Points " gives Points.
    return key.trimmed().compare(QLatin1String("points"), Qt::CaseInsensitive) == 0 ? Units::Points : Units::Pixels;
}

QString unitsSymbol(Units units) { return units == Units::Points ? QStringLiteral("pt") : QStringLiteral("px"); }

// A ratio of zero or below counts as unscaled, so lengths show as whole pixels.
bool scaled(qreal ratio) { return ratio > 0 && !qFuzzyCompare(ratio, qreal(1)); }

QString formatLength(int device, const LengthFormat &format) { return formatDistance(device, format); }

QString formatDistance(qreal device, const LengthFormat &format)
{
    if (format.units == Units::Pixels || !scaled(format.ratio))
        return formatNumber(std::llround(device));
    // At ratio 2, device 121 gives 605 tenths, shown as "60,5"; device 120 gives 600, shown as
    // "60". The sign is set apart, so −121 gives "-60,5".
    const qint64 tenths = std::llround(device * 10 / format.ratio);
    const qint64 whole = qAbs(tenths) / 10, tenth = qAbs(tenths) % 10;
    QString text = tenths < 0 ? QStringLiteral("-") : QString();
    text += formatNumber(whole);
    if (tenth != 0)
        text += QChar(format.language == Language::Choice::French ? u',' : u'.') + formatNumber(tenth);
    return text;
}

QString formatPair(int a, int b, const LengthFormat &format)
{
    const QString first = formatLength(a, format), second = formatLength(b, format);
    // Only a French scaled length holds a comma, so English pairs always use ", ".
    const bool commas = first.contains(QLatin1Char(',')) || second.contains(QLatin1Char(','));
    return first + (commas ? QStringLiteral("; ") : QStringLiteral(", ")) + second;
}

} // namespace Veil
