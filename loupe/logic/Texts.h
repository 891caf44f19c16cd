// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRgb>
#include <QString>

#include <optional>

// What the loupe writes for a user: colours, positions and its status line.
namespace loupe {

// "#1A2B3C": upper-case hexadecimal, as colour pickers and style sheets take it.
QString hexText(QRgb colour);
// "26, 43, 60"
QString rgbText(QRgb colour);
// "412, 300"
QString positionText(QPoint position);
// The pointer's position, then the centre pixel's colour both ways when it is known (it is not
// off every screen). A frozen view says so.
QString statusText(QPoint position, std::optional<QRgb> colour, bool frozen);

} // namespace loupe
