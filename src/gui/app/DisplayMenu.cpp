// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/DisplayMenu.h"

#include "core/text/Localisation.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {
// Each enumerator has its own localised text; a value outside the listed ones falls through the
// switch to an empty name.
QString colourName(Veil::ShapeColour colour)
{
    using Veil::ShapeColour;
    switch (colour) {
    case ShapeColour::Magenta:
        return Localisation::Txt_CoulMagenta();
    case ShapeColour::Black:
        return Localisation::Txt_CoulNoir();
    case ShapeColour::White:
        return Localisation::Txt_CoulBlanc();
    case ShapeColour::Red:
        return Localisation::Txt_CoulRouge();
    case ShapeColour::Cyan:
        return Localisation::Txt_CoulCyan();
    case ShapeColour::Automatic:
        return Localisation::Txt_CoulAuto();
    }
    return {};
}

// A square of the colour beside its name; Automatic shows none.
QIcon swatch(Veil::ShapeColour colour)
{
    // Automatic returns before fixedInk is consulted, so only the fixed colours get a square and
    // the Automatic item has no icon.
    if (colour == Veil::ShapeColour::Automatic)
        return {};
    QPixmap pixmap(12, 12);
    pixmap.fill(Veil::fixedInk(colour).outline);
    return QIcon(pixmap);
}
} // namespace

// Appends, in order: a separator, the colour submenu, the label item, the units submenu, a second
// separator and the spacing item.
DisplayMenu::DisplayMenu(QMenu *menu, QObject *parent) : QObject(parent)
{
    menu->addSeparator();
    m_colourMenu = menu->addMenu(Localisation::Menu_Couleur());
    m_colourMenu->setObjectName(QStringLiteral("EditColourMenu"));
    // Exclusive, so checking one colour unchecks the others and only one stays marked.
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    for (Veil::ShapeColour colour : Veil::shapeColours()) {
        // The separator sets Automatic apart from the fixed colours, wherever shapeColours()
        // places it.
        if (colour == Veil::ShapeColour::Automatic)
            m_colourMenu->addSeparator();
        QAction *item = m_colourMenu->addAction(swatch(colour), colourName(colour));
        // Each object name ends with the colour's key, so every item has a distinct, stable name.
        item->setObjectName(QStringLiteral("EditColour_") + Veil::shapeColourKey(colour));
        item->setCheckable(true);
        item->setActionGroup(m_group);
        m_colours.insert(colour, item);
        // The colour is captured by value, so every item reports its own colour.
        connect(item, &QAction::triggered, this, [this, colour] { emit colourChosen(colour); });
    }
    m_label = menu->addAction(Localisation::Menu_Etiquette());
    m_label->setObjectName(QStringLiteral("EditLabel"));
    m_label->setCheckable(true);
    // triggered carries the item's new checked state, which becomes labelToggled's argument.
    connect(m_label, &QAction::triggered, this, &DisplayMenu::labelToggled);

    m_unitsMenu = menu->addMenu(Localisation::Menu_Unites());
    m_unitsMenu->setObjectName(QStringLiteral("EditUnitsMenu"));
    auto *unitsGroup = new QActionGroup(this);
    unitsGroup->setExclusive(true);
    // Only these two units get items; showUnits with any other finds nothing and changes nothing.
    for (Veil::Units units : {Veil::Units::Pixels, Veil::Units::Points}) {
        QAction *item = m_unitsMenu->addAction(units == Veil::Units::Pixels ? Localisation::Txt_UnitPixels()
                                                                            : Localisation::Txt_UnitPoints());
        item->setObjectName(QStringLiteral("EditUnits_") + Veil::unitsKey(units));
        item->setCheckable(true);
        item->setActionGroup(unitsGroup);
        m_units.insert(units, item);
        connect(item, &QAction::triggered, this, [this, units] { emit unitsChosen(units); });
    }

    menu->addSeparator();
    m_spacing = menu->addAction(Localisation::Menu_Espacement());
    m_spacing->setObjectName(QStringLiteral("EditSpacing"));
    m_spacing->setCheckable(true);
    m_spacing->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // From the veil as well as from the panel, like the menu bar's own items.
    m_spacing->setShortcutContext(Qt::ApplicationShortcut);
    // A click flips the item's own mark, but the signal carries no state; showSpacing then sets
    // the mark to the real one.
    connect(m_spacing, &QAction::triggered, this, [this] { emit spacingToggled(); });
}

// Disabling a submenu's menu action greys out the whole submenu entry.
void DisplayMenu::setEnabled(bool enabled)
{
    m_colourMenu->menuAction()->setEnabled(enabled);
    m_label->setEnabled(enabled);
    m_unitsMenu->menuAction()->setEnabled(enabled);
    m_spacing->setEnabled(enabled);
}

// setChecked does not emit triggered, so showing a state never sends colourChosen back; a colour
// missing from the map gives null and is ignored.
void DisplayMenu::showColour(Veil::ShapeColour colour)
{
    if (QAction *item = m_colours.value(colour))
        item->setChecked(true);
}

void DisplayMenu::showLabel(bool shown) { m_label->setChecked(shown); }

void DisplayMenu::showSpacing(bool on) { m_spacing->setChecked(on); }

void DisplayMenu::showUnits(Veil::Units units)
{
    if (QAction *item = m_units.value(units))
        item->setChecked(true);
}
