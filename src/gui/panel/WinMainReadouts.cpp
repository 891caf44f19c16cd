// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/WinMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/platform/DesktopWindows.h"
#include "core/text/Localisation.h"
#include "core/veil/Geometry.h"

// What the veil reports, and the click on a readout that copies it.

void WinMain::showPointer(qint16 x, qint16 y) { m_coordMouse->showText(Veil::formatPair(x, y, m_lengthFormat)); }

void WinMain::setLengthFormat(const Veil::LengthFormat &format)
{
    // Kept for showPointer, which formats every later pointer position with it; the tips below
    // follow the units at once.
    m_lengthFormat = format;
    const bool points = format.units == Veil::Units::Points;
    // Each tip is the unit, a carriage return, then the help.
    const auto tip = [](const QString &unit, const QString &help) {
        return Localisation::shown(unit + QLatin1Char('\r') + help);
    };
    m_coordMouse->setToolTip(
        Localisation::shown(points ? Localisation::StTextCoordMousePt_HT() : Localisation::StTextCoordMouse_HT()));
    m_taillRect->setToolTip(tip(points ? Localisation::Txt_UnitTaillePt() : Localisation::Txt_UnitTaille(),
                                Localisation::StTextTaillRect_HT()));
    m_diagRect->setToolTip(
        tip(points ? Localisation::Txt_UnitDiagPt() : Localisation::Txt_UnitDiag(), Localisation::StTextDiagRect_HT()));
}

void WinMain::showReadouts(const Readouts &texts)
{
    // Each text is shown as given; the formatting happens before.
    m_taillRect->showText(texts.size);
    m_diagRect->showText(texts.diagonal);
    m_angRect->showText(texts.angle);
}

void WinMain::showOpacity(int percent)
{
    // Red below 5 %, black otherwise: 4 shows a red "4%", 5 a black "5%".
    QPalette palette = m_pcentTransp->palette();
    // Below 5 % the veil counts as invisible.
    palette.setColor(QPalette::WindowText, percent < 5 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_pcentTransp->setPalette(palette);
    m_pcentTransp->setText(QString::number(percent) + QLatin1Char('%'));
}

void WinMain::readoutMouseUp(PanelLabel *label, QPoint pos)
{
    // One flag serves every readout; it is cleared first, so a second release copies nothing.
    if (!OnStxtTaillRect)
        return;
    OnStxtTaillRect = false;
    // The arrow comes back at the release, as it does for the links.
    platform::desktop().setWindowArrowCursor(this);
    // Both bounds inclusive: a release on the right or bottom edge still copies.
    if (pos.x() >= 0 && pos.x() <= label->width() && pos.y() >= 0 && pos.y() <= label->height())
        emit readoutClicked(label->text());
}
