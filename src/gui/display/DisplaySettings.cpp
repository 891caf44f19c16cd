// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/display/DisplaySettings.h"

#include "gui/platform/Dialogs.h"
#include "gui/util/Fncts.h"
#include "shared/AtomicWrite.h"
#include "shared/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {
// Sections and keys as QSettings wrote them, so that either version reads the other's file.
const QString ShapeSection = QStringLiteral("shape");
const QString DisplaySection = QStringLiteral("display");
const QString SpacingSection = QStringLiteral("spacing");
const QString ColourKey = QStringLiteral("colour");
const QString LabelKey = QStringLiteral("label");
const QString UnitsKey = QStringLiteral("units");
const QString ToleranceKey = QStringLiteral("tolerance");
constexpr int MaxTolerance = Veil::MaxSpacingTolerance;

// The file's bytes when it is a regular file of a sensible size; nothing otherwise. A FIFO or a
// device is refused on the open descriptor, never read.
std::optional<QByteArray> readSmallFile(const QString &path)
{
    QFile file;
    if (!RegularFile::openForReading(file, path) || file.size() > DisplaySettings::MaxFileSize)
        return std::nullopt;
    // The size may grow between the look and the read.
    QByteArray bytes = file.read(DisplaySettings::MaxFileSize + 1);
    if (bytes.size() > DisplaySettings::MaxFileSize)
        return std::nullopt;
    return bytes;
}
} // namespace

DisplaySettings::DisplaySettings(QString file, QObject *parent) : QObject(parent), m_file(std::move(file))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DisplaySettings::write);
}

DisplaySettings::~DisplaySettings()
{
    if (m_settle.isActive())
        saveAtQuit();
}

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
    m_kept = Ini::Document();
    const QFileInfo info(m_file);
    shared::removeSaveLeftovers(info.absolutePath(), info.fileName());
    const std::optional<QByteArray> bytes = readSmallFile(m_file);
    if (!bytes)
        return;
    // A garbled file is replaced whole at the next change, not merged into.
    const std::optional<Ini::Document> document = Ini::Document::parse(*bytes);
    if (!document)
        return;
    m_kept = *document;
    m_colour = Veil::shapeColourFromKey(m_kept.value(ShapeSection, ColourKey), m_colour);
    if (m_kept.value(ShapeSection, LabelKey).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        m_labelShown = false;
    m_units = Veil::unitsFromKey(m_kept.value(DisplaySection, UnitsKey));
    bool number = false;
    const int tolerance = m_kept.value(SpacingSection, ToleranceKey).trimmed().toInt(&number);
    if (number && tolerance >= 0 && tolerance <= MaxTolerance)
        m_tolerance = tolerance;
}

void DisplaySettings::setShapeColour(Veil::ShapeColour colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    changed();
    emit shapeColourChanged(colour);
}

void DisplaySettings::setLabelShown(bool shown)
{
    if (shown == m_labelShown)
        return;
    m_labelShown = shown;
    changed();
    emit labelShownChanged(shown);
}

void DisplaySettings::setUnits(Veil::Units units)
{
    if (units == m_units)
        return;
    m_units = units;
    changed();
    emit unitsChanged(units);
}

void DisplaySettings::setSpacingTolerance(int tolerance)
{
    tolerance = qBound(0, tolerance, MaxTolerance);
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    changed();
    emit spacingToleranceChanged(tolerance);
}

void DisplaySettings::saveAtQuit()
{
    m_settle.stop();
    if (m_unsaved && writeFile())
        m_unsaved = false;
}

void DisplaySettings::changed()
{
    // The choice holds for this run even where it cannot be kept.
    m_unsaved = true;
    if (!m_writeFailed)
        m_settle.start();
}

void DisplaySettings::write()
{
    if (m_writeFailed || !m_unsaved)
        return;
    if (writeFile()) {
        m_unsaved = false;
        return;
    }
    m_writeFailed = true;
    // From the timer: the wheel notch or the menu item that made the change is long over.
    platform::dialogs().beep();
    Fncts::errorReport(QStringLiteral("DisplaySettings, problem while writing file!"));
}

bool DisplaySettings::writeFile()
{
    m_kept.setValue(ShapeSection, ColourKey, Veil::shapeColourKey(m_colour));
    m_kept.setValue(ShapeSection, LabelKey, m_labelShown ? QStringLiteral("true") : QStringLiteral("false"));
    m_kept.setValue(DisplaySection, UnitsKey, Veil::unitsKey(m_units));
    m_kept.setValue(SpacingSection, ToleranceKey, QString::number(m_tolerance));
    // A configuration folder made now is the user's alone; one already there keeps its mode.
    return shared::writeFileAtomically(m_file, m_kept.toText(), nullptr, shared::MissingFolder::MakePrivate);
}
