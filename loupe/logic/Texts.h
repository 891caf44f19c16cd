// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/Language.h"

#include <QFontMetrics>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

// What the loupe writes for a user: colours, positions and its status line, in the program's
// language (French unless the locale asks for English).
namespace loupe {

// "#1A2B3C": upper-case hexadecimal, as colour pickers and style sheets take it.
QString hexText(QRgb colour);
// "26, 43, 60"
QString rgbText(QRgb colour);
// "412, 300"
QString positionText(QPoint position);
// "8×"
QString zoomText(int zoom);
// "(figé)" / "(frozen)"
QString frozenText(Language::Choice language);

struct Status {
    QPoint position;
    std::optional<QRgb> colour; // none off every screen
    int zoom = 8;
    bool frozen = false;
};

// Every way of writing the status line, longest first: everything; without r, g, b; with
// narrow gaps; without the position; the zoom and frozen mark alone. Each form keeps the zoom
// and the frozen mark.
QStringList statusForms(const Status &status, Language::Choice language);
// The first form no wider than width: a status line is shortened, never cut. The last form
// when none fits.
QString fitStatus(const Status &status, Language::Choice language, const QFontMetrics &metrics, int width);

} // namespace loupe
