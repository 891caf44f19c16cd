// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/MenuBar1.h"

#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    addFileMenu();
    addEditMenu();
}

void MenuBar1::addFileMenu()
{
    QMenu *fich = addNamedMenu(QStringLiteral("FichMenu"), Localisation::Menu_Fichier());
    addNamedItem(fich, QStringLiteral("FichChoixLoupe"), Localisation::Menu_FichChLoupe(),
                 QKeySequence(Qt::CTRL | Qt::Key_O), QAction::NoRole);
    addNamedItem(fich, QStringLiteral("FichierPrefs"), Localisation::Menu_Preferences(), QKeySequence(),
                 QAction::PreferencesRole);
    addNamedItem(fich, QStringLiteral("FichierQuitter"), QCoreApplication::translate("MenuBar1", "Quitter"),
                 QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole);
}

void MenuBar1::addEditMenu()
{
    QMenu *edit = addNamedMenu(QStringLiteral("EditMenu"), Localisation::Menu_Edit());
    addNamedItem(edit, QStringLiteral("EditClear"), Localisation::Menu_EditClear(), QKeySequence(),
                 QAction::NoRole);
    addNamedItem(edit, QStringLiteral("EditCopy"), QStringLiteral("Copier"), QKeySequence(Qt::CTRL | Qt::Key_C),
                 QAction::NoRole);
}

QMenu *MenuBar1::addNamedMenu(const QString &name, const QString &text)
{
    QMenu *menu = addMenu(text);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_menus.insert(name, menu);
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::menusNeedUpdate);
    return menu;
}

void MenuBar1::addNamedItem(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut,
                            int role)
{
    auto *action = new QAction(text, menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcuts act from the veil as well as from the panel.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setMenuRole(QAction::MenuRole(role));
    action->setEnabled(false);
    menu->addAction(action);
    m_items.insert(name, action);
    connect(action, &QAction::triggered, this, [this, name] { emit itemChosen(name); });
}

QAction *MenuBar1::item(const QString &name) const
{
    return m_items.value(name);
}

QMenu *MenuBar1::menu(const QString &name) const
{
    return m_menus.value(name);
}

PanelMenus MenuBar1::panelMenus()
{
    PanelMenus menus;
    menus.bar = this;
    menus.FichMenu = menu(QStringLiteral("FichMenu"));
    menus.EditMenu = menu(QStringLiteral("EditMenu"));
    menus.FichChoixLoupe = item(QStringLiteral("FichChoixLoupe"));
    menus.FichierPrefs = item(QStringLiteral("FichierPrefs"));
    menus.FichierQuitter = item(QStringLiteral("FichierQuitter"));
    menus.EditClear = item(QStringLiteral("EditClear"));
    return menus;
}
