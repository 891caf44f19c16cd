// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/display/DisplaySettings.h"

#include "gui/platform/Folders.h"
#include "shared/RegularFile.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString ColourKey = QStringLiteral("shape/colour");
const QString LabelKey = QStringLiteral("shape/label");
const QString UnitsKey = QStringLiteral("display/units");
const QString ToleranceKey = QStringLiteral("spacing/tolerance");
constexpr int MaxTolerance = 255;

// QSettings would open a FIFO or a device named like the file and block on it.
bool safeToOpen(const QString &file)
{
    return !QFileInfo::exists(file) || RegularFile::is(file);
}
} // namespace

DisplaySettings::DisplaySettings(QString file, QObject *parent) : QObject(parent), m_file(std::move(file)) {}

QString DisplaySettings::fileIn(const QString &configFolder)
{
    return configFolder + QStringLiteral("/veilometer/display.conf");
}

void DisplaySettings::load()
{
    m_colour = Veil::ShapeColour::Magenta;
    m_labelShown = true;
    m_units = Veil::Units::Pixels;
    m_tolerance = Veil::DefaultSpacingTolerance;
    if (!RegularFile::is(m_file))
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return;
    m_colour = Veil::shapeColourFromKey(settings.value(ColourKey).toString(), m_colour);
    const QString label = settings.value(LabelKey).toString();
    if (label.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        m_labelShown = false;
    m_units = Veil::unitsFromKey(settings.value(UnitsKey).toString());
    bool number = false;
    const int tolerance = settings.value(ToleranceKey).toString().trimmed().toInt(&number);
    if (number && tolerance >= 0 && tolerance <= MaxTolerance)
        m_tolerance = tolerance;
}

void DisplaySettings::setShapeColour(Veil::ShapeColour colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    write();
    emit shapeColourChanged(colour);
}

void DisplaySettings::setLabelShown(bool shown)
{
    if (shown == m_labelShown)
        return;
    m_labelShown = shown;
    write();
    emit labelShownChanged(shown);
}

void DisplaySettings::setUnits(Veil::Units units)
{
    if (units == m_units)
        return;
    m_units = units;
    write();
    emit unitsChanged(units);
}

void DisplaySettings::setSpacingTolerance(int tolerance)
{
    tolerance = qBound(0, tolerance, MaxTolerance);
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    write();
    emit spacingToleranceChanged(tolerance);
}

void DisplaySettings::write()
{
    // The choice holds for this run even where it cannot be kept.
    if (!safeToOpen(m_file) || !platform::folders().makeFolder(QFileInfo(m_file).absolutePath()))
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    if (settings.status() == QSettings::FormatError)
        settings.clear();   // a garbled file is replaced, not merged into
    settings.setValue(ColourKey, Veil::shapeColourKey(m_colour));
    settings.setValue(LabelKey, m_labelShown ? QStringLiteral("true") : QStringLiteral("false"));
    settings.setValue(UnitsKey, Veil::unitsKey(m_units));
    settings.setValue(ToleranceKey, m_tolerance);
    settings.sync();
}
