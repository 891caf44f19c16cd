// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/prefs/IniDocument.h"
#include "core/veil/EdgeFinder.h"
#include "core/veil/ShapeInk.h"
#include "core/veil/Units.h"

#include <QObject>
#include <QString>
#include <QTimer>

// The display choices kept apart from the eight-line settings file: the shape's colour and its
// size label, the units lengths show in and the spacing tool's tolerance. Read once at start; a
// change is written once the changes settle (a wheel turning the tolerance writes once, not at every
// notch), whole, in one step and without a lock file, and at the latest at the quit; nothing named
// beside the file can stall it. A write that fails is said once; later changes are then only kept
// in memory until the quit tries once more.
class DisplaySettings : public QObject {
    Q_OBJECT
public:
    // file: the INI file to read and write; see fileIn.
    explicit DisplaySettings(QString file, QObject *parent = nullptr);
    // A change still waiting is written, saying nothing.
    ~DisplaySettings() override;

    // How long the choices must stay still before they are written.
    static constexpr int SettleMs = 400;

    // "veilometer/display.conf" in the user's configuration folder.
    static QString fileIn(const QString &configFolder);

    // Larger files are not read.
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // Reads the file; a missing, unreadable (not a regular file), oversized or garbled one, or a
    // garbled value, gives the defaults. Keys of other sections or versions are kept for the
    // rewrite.
    void load();

    Veil::ShapeColour shapeColour() const { return m_colour; }
    bool labelShown() const { return m_labelShown; }
    Veil::Units units() const { return m_units; }
    // 0 to 255: how far a channel may differ and still count as the same colour.
    int spacingTolerance() const { return m_tolerance; }
    const QString &file() const { return m_file; }

public slots:
    void setShapeColour(Veil::ShapeColour colour);
    void setLabelShown(bool shown);
    void setUnits(Veil::Units units);
    // Held to 0..255.
    void setSpacingTolerance(int tolerance);
    // Writes, saying nothing, a change still waiting or one a failed write left unkept.
    void saveAtQuit();

signals:
    void shapeColourChanged(Veil::ShapeColour colour);
    void labelShownChanged(bool shown);
    void unitsChanged(Veil::Units units);
    void spacingToleranceChanged(int tolerance);

private:
    // Notes a change and restarts the wait for the choices to settle.
    void changed();
    // Every choice, as it stands; after a failure, only noted for the quit.
    void write();
    bool writeFile();

    QString m_file;
    Veil::ShapeColour m_colour = Veil::ShapeColour::Magenta;
    bool m_labelShown = true;
    Veil::Units m_units = Veil::Units::Pixels;
    int m_tolerance = Veil::DefaultSpacingTolerance;
    Ini::Document m_kept;       // the file as read, other keys included
    bool m_writeFailed = false; // said to the user; no more writes before the quit
    bool m_unsaved = false;     // a change not in the file yet
    QTimer m_settle;
};
