// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/MenuBar1.h"

#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// File is added before Edit, so it sits to its left in the bar.
MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    addFileMenu();
    addEditMenu();
}

void MenuBar1::addFileMenu()
{
    // The menu is kept in m_fileMenu and also held locally to add its three items.
    QMenu *fich = m_fileMenu = addNamedMenu(QStringLiteral("FichMenu"), Localisation::Menu_Fichier());
    m_chooseMagnifier = addNamedItem(fich, QStringLiteral("FichChoixLoupe"), Localisation::Menu_FichChLoupe(),
                                     QKeySequence(Qt::CTRL | Qt::Key_O), QAction::NoRole);
    // PreferencesRole and QuitRole let Qt move these items into the application menu on macOS;
    // Preferences has no shortcut.
    m_preferences = addNamedItem(fich, QStringLiteral("FichierPrefs"), Localisation::Menu_Preferences(), QKeySequence(),
                                 QAction::PreferencesRole);
    // This text goes through Qt's translate in the MenuBar1 context, so an installed translator
    // supplies it.
    m_quit = addNamedItem(fich, QStringLiteral("FichierQuitter"), QCoreApplication::translate("MenuBar1", "Quitter"),
                          QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole);
}

void MenuBar1::addEditMenu()
{
    QMenu *edit = m_editMenu = addNamedMenu(QStringLiteral("EditMenu"), Localisation::Menu_Edit());
    m_clear = addNamedItem(edit, QStringLiteral("EditClear"), Localisation::Menu_EditClear(), QKeySequence(),
                           QAction::NoRole);
    m_copy = addNamedItem(edit, QStringLiteral("EditCopy"), QStringLiteral("Copier"),
                          QKeySequence(Qt::CTRL | Qt::Key_C), QAction::NoRole);
}

// The menu and its menu action share one object name, so either can be found by it.
QMenu *MenuBar1::addNamedMenu(const QString &name, const QString &text)
{
    QMenu *menu = addMenu(text);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // Every opening of a named menu sends menusNeedUpdate first, so enabled states can be
    // refreshed just before they are seen.
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::menusNeedUpdate);
    return menu;
}

QAction *MenuBar1::addNamedItem(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut,
                                int role)
{
    // Parented to its menu, the action is deleted with it.
    auto *action = new QAction(text, menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcuts act from the veil as well as from the panel.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setMenuRole(QAction::MenuRole(role));
    // Every item starts disabled and stays so until something enables it.
    action->setEnabled(false);
    menu->addAction(action);
    return action;
}

// Fills the panel's struct with the bar, both menus and four of the items.
PanelMenus MenuBar1::panelMenus()
{
    PanelMenus menus;
    menus.bar = this;
    menus.FichMenu = m_fileMenu;
    menus.EditMenu = m_editMenu;
    menus.FichChoixLoupe = m_chooseMagnifier;
    menus.FichierPrefs = m_preferences;
    menus.FichierQuitter = m_quit;
    menus.EditClear = m_clear;
    return menus;
}
