// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Texts.h"

namespace loupe {

QString hexText(QRgb colour)
{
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

QString positionText(QPoint position)
{
    return QStringLiteral("%1, %2").arg(position.x()).arg(position.y());
}

QString statusText(QPoint position, std::optional<QRgb> colour, bool frozen)
{
    QString text = positionText(position);
    if (colour)
        text += QStringLiteral("  %1  %2").arg(hexText(*colour), rgbText(*colour));
    if (frozen)
        text += QStringLiteral("  (fig\u00e9)");
    return text;
}

} // namespace loupe
