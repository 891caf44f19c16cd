// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/ShapeInk.h"
#include "core/veil/Units.h"

#include <QMap>
#include <QObject>

class QAction;
class QActionGroup;
class QMenu;

// The display choices of the Edit menu: the shape's colour (a submenu, one checked) and the size
// label (checked when shown), the units lengths show in (a submenu, one checked), and the spacing
// tool (checked while it measures; Ctrl+E). It shows the choices it is told and says what the user
// picks.
class DisplayMenu : public QObject {
    Q_OBJECT
public:
    // Adds its items at the end of menu.
    explicit DisplayMenu(QMenu *menu, QObject *parent = nullptr);

    QAction *colourItem(Veil::ShapeColour colour) const { return m_colours.value(colour); }
    QAction *labelItem() const { return m_label; }
    QAction *unitsItem(Veil::Units units) const { return m_units.value(units); }
    QAction *spacingItem() const { return m_spacing; }
    // Disabled while a modal dialog is up, as the other commands.
    void setEnabled(bool enabled);

public slots:
    void showColour(Veil::ShapeColour colour);
    void showLabel(bool shown);
    void showUnits(Veil::Units units);
    void showSpacing(bool on);

signals:
    void colourChosen(Veil::ShapeColour colour);
    void labelToggled(bool shown);
    void unitsChosen(Veil::Units units);
    // In or out of the spacing mode, whichever it is not in: the veil knows, and says through
    // showSpacing.
    void spacingToggled();

private:
    QMenu *m_colourMenu = nullptr;
    QActionGroup *m_group = nullptr;
    QMap<Veil::ShapeColour, QAction *> m_colours;
    QAction *m_label = nullptr;
    QMenu *m_unitsMenu = nullptr;
    QMap<Veil::Units, QAction *> m_units;
    QAction *m_spacing = nullptr;
};
