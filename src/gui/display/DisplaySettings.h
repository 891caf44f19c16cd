// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/EdgeFinder.h"
#include "core/veil/ShapeInk.h"
#include "core/veil/Units.h"

#include <QObject>
#include <QString>

// The display choices kept apart from the eight-line settings file: the shape's colour and its
// size label, the units lengths show in and the spacing tool's tolerance. Read once at start; every
// change is written at once, so nothing waits for the quit.
class DisplaySettings : public QObject {
    Q_OBJECT
public:
    // file: the INI file to read and write; see fileIn.
    explicit DisplaySettings(QString file, QObject *parent = nullptr);

    // "veilometer/display.conf" in the user's configuration folder.
    static QString fileIn(const QString &configFolder);

    // Reads the file; a missing, unreadable (not a regular file) or garbled one, or a garbled
    // value, gives the defaults.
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

signals:
    void shapeColourChanged(Veil::ShapeColour colour);
    void labelShownChanged(bool shown);
    void unitsChanged(Veil::Units units);
    void spacingToleranceChanged(int tolerance);

private:
    // Every choice, as it stands.
    void write();

    QString m_file;
    Veil::ShapeColour m_colour = Veil::ShapeColour::Magenta;
    bool m_labelShown = true;
    Veil::Units m_units = Veil::Units::Pixels;
    int m_tolerance = Veil::DefaultSpacingTolerance;
};
