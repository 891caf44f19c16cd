// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilStyle.h"

#include "gui/veil/VeilPicture.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

// The language is chosen once, from the process's own, and goes into every length format.
VeilStyle::VeilStyle(QWidget *veil, const VeilPicture &picture)
    : QObject(veil), m_veil(veil), m_picture(picture), m_language(Language::choose(Language::fromProcess()))
{
}

void VeilStyle::followScreen()
{
    // The ratio at the window's creation is kept, to compare against on each screen change.
    m_ratio = m_veil->devicePixelRatio();
    // Each screen has its own ratio.
    if (QWindow *window = m_veil->windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] {
            // Moving between two screens of the same ratio changes nothing, so no format goes out.
            if (!qFuzzyCompare(m_veil->devicePixelRatio(), m_ratio))
                updateFormat();
        });
}

Veil::LengthFormat VeilStyle::lengthFormat() const { return {m_units, m_veil->devicePixelRatio(), m_language}; }

// The veil's size scaled to device pixels: 300 by 200 at a ratio of 1.5 gives 450 by 300.
QRect VeilStyle::deviceRect() const { return QRect(QPoint(0, 0), m_veil->size() * m_veil->devicePixelRatio()); }

VeilLook VeilStyle::look() const
{
    // The widget's font at the screen's ratio: the label reads as large as the panel's texts.
    QFont f = m_veil->font();
    const qreal ratio = m_veil->devicePixelRatio();
    // A font set in pixels scales its pixel size, at least 1 (12 at ratio 2 gives 24); otherwise
    // the point size scales.
    if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, qRound(f.pixelSize() * ratio)));
    else
        f.setPointSizeF(f.pointSizeF() * ratio);
    return {m_colour,         m_labelShown, lengthFormat(), f, deviceRect(), m_veil->palette().color(QPalette::Window),
            m_picture.image()};
}

void VeilStyle::setColour(Veil::ShapeColour colour)
{
    // exchange hands back the old colour, so the signal goes out only on a real change.
    if (std::exchange(m_colour, colour) != colour)
        emit drawingChanged();
}

void VeilStyle::setLabelShown(bool shown)
{
    if (std::exchange(m_labelShown, shown) != shown)
        emit drawingChanged();
}

void VeilStyle::setUnits(Veil::Units units)
{
    if (std::exchange(m_units, units) != units)
        updateFormat();
}

void VeilStyle::updateFormat()
{
    m_ratio = m_veil->devicePixelRatio();
    emit formatChanged(lengthFormat());
}
