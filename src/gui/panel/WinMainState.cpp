// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/WinMain.h"

#include "gui/panel/LinkLabel.h"
#include "core/text/Localisation.h"
#include "core/util/BuildLabel.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSysInfo>
#include <QToolButton>

// The controls' states as the objects around the panel read and set them.

int WinMain::opacityPercent() const { return m_sliderTransp->value(); }

// setValue emits valueChanged when the value changes, so the slider's handlers run as for a user
// move.
void WinMain::setOpacityPercent(int percent) { m_sliderTransp->setValue(percent); }

bool WinMain::isUnfolded() const { return m_disclosTriang->isChecked(); }

void WinMain::setUnfolded(bool open) { m_disclosTriang->setChecked(open); }

bool WinMain::isLoupeChecked() const { return m_checkBoxLoupe->isChecked(); }

void WinMain::setLoupeChecked(bool checked) { m_checkBoxLoupe->setChecked(checked); }

// Blocks the box's signals for this change only, so no handler launches or quits the magnifier;
// the blocker lets them through again on return.
void WinMain::setLoupeCheckedQuietly(bool checked)
{
    const QSignalBlocker quiet(m_checkBoxLoupe);
    m_checkBoxLoupe->setChecked(checked);
}

bool WinMain::isFrontPressed() const { return m_bevButtFront->isChecked(); }

void WinMain::setFrontPressed(bool pressed) { m_bevButtFront->setChecked(pressed); }

// As setLoupeCheckedQuietly, for the front button.
void WinMain::setFrontPressedQuietly(bool pressed)
{
    const QSignalBlocker quiet(m_bevButtFront);
    m_bevButtFront->setChecked(pressed);
}

QString WinMain::sizeReadout() const { return m_taillRect->text(); }

// Parts 1 and 2 of the localised tip, with the program name put between them.
void WinMain::putNameInFrontTip()
{
    const QString tip = Localisation::Btn_AppFront_HT();
    m_bevButtFront->setToolTip(Localisation::shown(Localisation::FracTexte(tip, 1) + QStringLiteral("Veilometer")
                                                   + Localisation::FracTexte(tip, 2)));
}

// Tries each build label in turn and shows the first whose width fits the label's contents; when
// none fits, the last is shown, cut.
void WinMain::showBuildLabel()
{
    const QStringList labels = buildLabels(QSysInfo::buildCpuArchitecture());
    for (const QString &text : labels) {
        if (m_build->fontMetrics().horizontalAdvance(text) <= m_build->contentsRect().width()) {
            m_build->setText(text);
            return;
        }
    }
    m_build->setText(labels.last());
}
