// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QMenuBar>

class QAction;
class QMenu;
struct PanelMenus;

// The program's one menu bar: File (choose the magnifier, Preferences, Quit) and Edit (Clear, Copy).
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    MenuBar1();

    // Items and menus by name, as the handlers are registered.
    QAction *item(const QString &name) const;
    QMenu *menu(const QString &name) const;
    // The bar with the menus and items the panel names.
    PanelMenus panelMenus();

signals:
    // Chosen by the user or through its shortcut.
    void itemChosen(const QString &name);
    // A menu is about to be shown: enabled states must be current.
    void menusNeedUpdate();

private:
    void addFileMenu();
    void addEditMenu();
    QMenu *addNamedMenu(const QString &name, const QString &text);
    void addNamedItem(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut,
                      int role);

    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
};
