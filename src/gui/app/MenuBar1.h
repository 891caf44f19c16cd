// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenuBar>

class QAction;
class QMenu;
struct PanelMenus;

// The program's one menu bar: File (choose the magnifier, Preferences, Quit) and Edit (Clear, Copy).
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    MenuBar1();

    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    // The items; what they do is connected where the windows are wired.
    QAction *chooseMagnifierItem() const { return m_chooseMagnifier; }
    QAction *preferencesItem() const { return m_preferences; }
    QAction *quitItem() const { return m_quit; }
    QAction *clearItem() const { return m_clear; }
    QAction *copyItem() const { return m_copy; }
    // The bar with the menus and items the panel names.
    PanelMenus panelMenus();

signals:
    // A menu is about to be shown: enabled states must be current.
    void menusNeedUpdate();

private:
    void addFileMenu();
    void addEditMenu();
    QMenu *addNamedMenu(const QString &name, const QString &text);
    QAction *addNamedItem(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut,
                          int role);

    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_chooseMagnifier = nullptr;
    QAction *m_preferences = nullptr;
    QAction *m_quit = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_copy = nullptr;
};
