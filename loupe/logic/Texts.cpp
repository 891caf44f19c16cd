// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Texts.h"

namespace loupe {

QString hexText(QRgb colour)
{
    // Each channel is padded to two hex digits, then the whole string is upper-cased: red 10 gives
    // "0a", then "0A".
    return QStringLiteral("#%1%2%3")
        .arg(qRed(colour), 2, 16, QLatin1Char('0'))
        .arg(qGreen(colour), 2, 16, QLatin1Char('0'))
        .arg(qBlue(colour), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString rgbText(QRgb colour)
{
    return QStringLiteral("%1, %2, %3").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

QString positionText(QPoint position) { return QStringLiteral("%1, %2").arg(position.x()).arg(position.y()); }

QString zoomText(int zoom) { return QStringLiteral("%1\u00d7").arg(zoom); }

QString frozenText(Language::Choice language)
{
    // Any choice other than English gets the French mark.
    return language == Language::Choice::English ? QStringLiteral("(frozen)") : QStringLiteral("(fig\u00e9)");
}

QStringList statusForms(const Status &status, Language::Choice language)
{
    // Takes parts by value, so each form gets its own copy with the zoom appended last, and the
    // frozen mark after it when frozen.
    const auto join = [&](QStringList parts, QLatin1StringView gap) {
        parts << zoomText(status.zoom);
        if (status.frozen)
            parts << frozenText(language);
        return parts.join(gap);
    };
    const QLatin1StringView wide("  "), narrow(" ");
    const QString position = positionText(status.position);
    const QString hex = status.colour ? hexText(*status.colour) : QString();
    QStringList forms;
    if (status.colour) {
        // Four forms for a known colour, for example "412, 300  #1A2B3C  26, 43, 60  8×", then
        // "412, 300  #1A2B3C  8×", then "412,300 #1A2B3C 8×", then "#1A2B3C 8×".
        forms << join({position, hex, rgbText(*status.colour)}, wide) << join({position, hex}, wide)
              << join({QStringLiteral("%1,%2").arg(status.position.x()).arg(status.position.y()), hex}, narrow)
              << join({hex}, narrow);
    } else {
        forms << join({position}, wide)
              << join({QStringLiteral("%1,%2").arg(status.position.x()).arg(status.position.y())}, narrow);
    }
    // This form is appended in both cases, so the list is never empty and its last form is the
    // shortest.
    forms << join({}, narrow);
    return forms;
}

QString fitStatus(const Status &status, Language::Choice language, const QFontMetrics &metrics, int width)
{
    const QStringList forms = statusForms(status, language);
    for (const QString &form : forms)
        if (metrics.horizontalAdvance(form) <= width)
            return form;
    // This form may still be wider than width; it is returned uncut.
    return forms.last();
}

} // namespace loupe
