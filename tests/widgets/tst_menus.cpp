// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/app/App.h"
#include "gui/app/DisplayMenu.h"
#include "gui/app/MenuBar1.h"
#include "gui/display/DisplaySettings.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "gui/veil/WinTransp.h"

#include <QAction>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QToolButton>

using namespace Qt::StringLiterals;
using veiltest::prefsFile;
using veiltest::readouts;
using veiltest::writeBytes;

// The File and Edit menus: their items, when they are enabled, and Clear and Quit (Preferences
// folds the panel: tst_panelcommands).

namespace {

// Tests the menu bar's two menus, the lifecycle that enables their items, and three item
// behaviours: Clear following the veil's shape, Quit saving settings, and the display menu choices
// being kept across restarts. init gives each test a sandbox with an empty preferences file, so
// there is no first-start alert. Tests that need the alert remove that file and watch it through
// the fake's onAlert hook. enabledItems reports the items in Items order, so comparisons against
// Items and FileItems depend on that order. FileItems is the state expected after start-up with no
// shape drawn.
const QStringList Items{u"FichChoixLoupe"_s, u"FichierPrefs"_s, u"FichierQuitter"_s, u"EditClear"_s};
const QStringList FileItems{u"FichChoixLoupe"_s, u"FichierPrefs"_s, u"FichierQuitter"_s};

// Shorthands for the windows the test program builds.
WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }
// Looks up an item by object name anywhere under the menu bar.
QAction *item(const QString &name) { return veiltest::menuBar().findChild<QAction *>(name); }

// The result keeps Items order. After start-up with no shape it equals FileItems, because
// EditClear is left out.
QStringList enabledItems()
{
    QStringList enabled;
    for (const QString &name : Items)
        if (item(name)->isEnabled())
            enabled.append(name);
    return enabled;
}

// Notes the enabled items whenever one of the program's windows is shown.
class ShowWatcher : public QObject {
public:
    // One entry per window shown: its object name and the items enabled at that moment.
    QList<QPair<QString, QStringList>> seen;

protected:
    // Installed on the application, so it sees every object's events. It acts only on Show events
    // of top-level widgets and returns false, so every event still reaches its target.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            seen.append({watched->objectName(), enabledItems()});
        return false;
    }
};

} // namespace

// Tests that restart the program call veiltest::resetWindows first. The menu bar and display menu
// kept from before are expected to serve the new windows.
class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menus();
    void items_data();
    void items();
    void disabledUntilStartUpEnds();
    void disabledWhileAlertUp();
    void clearFollowsShape();
    void disabledShortcutNeverActs_data();
    void disabledShortcutNeverActs();
    void shortcutDuringAlert();
    void quitClosesAndSaves();
    void displayChoicesShownAndKept();
    void displayChoicesWaitForAlert();

private:
    veiltest::Sandbox m_sandbox;
};

void TestMenus::init()
{
    m_sandbox.make();
    // Settings read, so no first-start note unless a test removes the file.
    writeBytes(prefsFile(), "");
}

// Clearing onAlert keeps a hook that captured a finished test's locals by reference from running
// later. resetWindows makes each test start the program afresh.
void TestMenus::cleanup()
{
    veiltest::fake().onAlert = nullptr;
    veiltest::resetWindows();
}

// Checks exactly two top-level menus, both enabled, in the order shown.
void TestMenus::menus()
{
    veiltest::startProgram();
    MenuBar1 &bar = veiltest::menuBar();

    const QList<QAction *> menus = bar.actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->menu(), bar.fileMenu());
    QCOMPARE(menus.at(0)->text(), u"Fichier"_s);
    QCOMPARE(menus.at(1)->menu(), bar.editMenu());
    QCOMPARE(menus.at(1)->text(), u"Édition"_s);
    for (QAction *menu : menus)
        QVERIFY(menu->isEnabled());

    // The panel carries the one menu bar and reaches the same menus and items by name.
    QCOMPARE(panel().layout()->menuBar(), &bar);
    QVERIFY(bar.isVisibleTo(&panel()));
    QCOMPARE(panel().FichMenu(), bar.fileMenu());
    QCOMPARE(panel().EditMenu(), bar.editMenu());
    QCOMPARE(panel().FichChoixLoupe(), item(u"FichChoixLoupe"_s));
    QCOMPARE(panel().FichierPrefs(), item(u"FichierPrefs"_s));
    QCOMPARE(panel().FichierQuitter(), item(u"FichierQuitter"_s));
    QCOMPARE(panel().EditClear(), item(u"EditClear"_s));

    // A panel made after an earlier one is gone carries it as well.
    veiltest::resetWindows();
    veiltest::startProgram();
    QCOMPARE(panel().layout()->menuBar(), &bar);
    QVERIFY(bar.isVisibleTo(&panel()));
}

// The role is stored as an int and compared as one in items.
void TestMenus::items_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<int>("role");

    // clang-format off
    QTest::newRow("choose application") << u"FichMenu"_s << 0 << u"FichChoixLoupe"_s << u"Choisir une application…"_s
                                        << QKeySequence(Qt::CTRL | Qt::Key_O) << int(QAction::NoRole);
    QTest::newRow("preferences") << u"FichMenu"_s << 1 << u"FichierPrefs"_s << u"Préférences…"_s << QKeySequence()
                                 << int(QAction::PreferencesRole);
    QTest::newRow("quit") << u"FichMenu"_s << 2 << u"FichierQuitter"_s << u"Quitter"_s
                          << QKeySequence(Qt::CTRL | Qt::Key_Q) << int(QAction::QuitRole);
    QTest::newRow("clear") << u"EditMenu"_s << 0 << u"EditClear"_s << u"Effacer"_s << QKeySequence()
                           << int(QAction::NoRole);
    QTest::newRow("copy") << u"EditMenu"_s << 1 << u"EditCopy"_s << u"Copier"_s
                          << QKeySequence(Qt::CTRL | Qt::Key_C) << int(QAction::NoRole);
    // clang-format on
}

// The menu is found by object name, and index is the item's position among that menu's actions.
// EditCopy is checked here but is not in Items, so its enabled state is not followed elsewhere.
void TestMenus::items()
{
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(int, role);

    const QList<QAction *> actions = veiltest::menuBar().findChild<QMenu *>(menu)->actions();
    // Edit: Clear, Copy, then a separator, the colour submenu, the label and the units submenu,
    // then a separator and the spacing tool.
    QCOMPARE(actions.size(), menu == u"FichMenu"_s ? 3 : 8);
    QAction *action = actions.at(index);
    QCOMPARE(action, item(name));
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(int(action->menuRole()), role);
    // Reachable from the veil as well as from the panel.
    if (!shortcut.isEmpty())
        QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
}

// All items are disabled before start-up. The filter records every window shown during
// startProgram, and each of those shows must see no enabled item. The menus are enabled only after
// both the veil and the panel have appeared.
void TestMenus::disabledUntilStartUpEnds()
{
    QCOMPARE(enabledItems(), QStringList());
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    veiltest::startProgram();
    // Removed right after start-up, so later shows do not add to seen.
    qApp->removeEventFilter(&watcher);

    QStringList shown;
    for (const auto &seen : watcher.seen) {
        shown.append(seen.first);
        // On failure, the message names the window and the items that were enabled when it
        // appeared.
        QVERIFY2(seen.second.isEmpty(), qPrintable(seen.first + u": "_s + seen.second.join(u", "_s)));
    }
    QVERIFY(shown.contains(u"WinTransp"_s));
    QVERIFY(shown.contains(u"WinMain"_s));
    QCOMPARE(enabledItems(), FileItems);
}

// The hook runs while the first-start alert is up. The "not called" start value tells a hook that
// never ran apart from one that saw an empty list.
void TestMenus::disabledWhileAlertUp()
{
    QVERIFY(QFile::remove(prefsFile())); // first start: the note comes
    QStringList during{u"not called"_s};
    veiltest::fake().onAlert = [&during](const platform::AlertRequest &) { during = enabledItems(); };

    veiltest::startProgram();

    QCOMPARE(veiltest::fake().alerts.size(), 1);
    QCOMPARE(during, QStringList());
    QCOMPARE(enabledItems(), FileItems);
}

// Drags from (50, 60) to (90, 80). Clear stays disabled on the press and during the move, and
// becomes enabled only on release, with all four items enabled. Triggering Clear removes the
// shape, disables Clear again and puts the readouts back to the waiting text they showed before
// the drag.
void TestMenus::clearFollowsShape()
{
    veiltest::startProgram();
    WinTransp &v = veil();
    // Painted at once from here on: the paint pass settles the shape and the readouts.
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.repaint();
    const QStringList waiting = readouts();
    QAction *clear = item(u"EditClear"_s);
    QVERIFY(!clear->isEnabled());

    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(50, 60));
    QVERIFY(v.mouseDown());
    QVERIFY(!clear->isEnabled());
    QTest::mouseMove(&v, QPoint(90, 80));
    v.repaint();
    QVERIFY(!clear->isEnabled());
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(90, 80));
    v.repaint();
    QVERIFY(clear->isEnabled());
    QVERIFY(readouts() != waiting);
    QCOMPARE(enabledItems(), Items);

    clear->trigger();
    v.repaint();

    QVERIFY(!v.shapeExists());
    QVERIFY(!clear->isEnabled());
    QCOMPARE(readouts(), waiting);
    // The waiting text starts the first readout line, as given by Localisation::Txt_Attente.
    QVERIFY(readouts().first().startsWith(Localisation::Txt_Attente()));
}

void TestMenus::disabledShortcutNeverActs_data()
{
    QTest::addColumn<bool>("fromVeil");
    // clang-format off
    QTest::newRow("panel") << false;
    QTest::newRow("veil") << true;
    // clang-format on
}

// The chosen window is activated so that Ctrl+Q reaches it. In the Modal state the key quits
// nothing, hides nothing and leaves controlsLive true.
void TestMenus::disabledShortcutNeverActs()
{
    QFETCH(bool, fromVeil);
    veiltest::startProgram();
    QWidget *window = fromVeil ? static_cast<QWidget *>(&veil()) : &panel();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    platform::FakePlatform &fake = veiltest::fake();

    veiltest::app().lifecycle().setState(Lifecycle::State::Modal);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(fake.quits.isEmpty());
    QVERIFY(panel().isVisible());
    QVERIFY(veiltest::app().lifecycle().controlsLive());

    // The same key acts once the menus are enabled again.
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    // One quit is recorded, with the value 0.
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(!panel().isVisible());
}

// The hook activates the panel and presses Ctrl+Q while the alert is up. active shows the key went
// to an active window, so an empty quits list means the shortcut was held back rather than lost.
void TestMenus::shortcutDuringAlert()
{
    QVERIFY(QFile::remove(prefsFile()));
    platform::FakePlatform &fake = veiltest::fake();
    bool active = false;
    fake.onAlert = [&active](const platform::AlertRequest &) {
        panel().activateWindow();
        active = QTest::qWaitForWindowActive(&panel());
        QTest::keyClick(&panel(), Qt::Key_Q, Qt::ControlModifier);
    };

    veiltest::startProgram();

    QVERIFY(active);
    QCOMPARE(fake.alerts.size(), 1);
    QVERIFY(fake.quits.isEmpty());
    QVERIFY(panel().isVisible());

    // Once the note is gone the same key quits.
    QTest::keyClick(&panel(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(fake.quits, QList<int>{0});
}

// Changes the slider and the disclosure triangle, then quits. The preferences file is read back
// for one "Key :@: Value" line for each changed control.
void TestMenus::quitClosesAndSaves()
{
    veiltest::startProgram();
    panel().SliderTransp()->setValue(42);
    panel().DisclosTriang()->click();

    item(u"FichierQuitter"_s)->trigger();

    QCOMPARE(veiltest::fake().quits, QList<int>{0});
    QVERIFY(!panel().isVisible());
    QVERIFY(!veiltest::app().lifecycle().controlsLive());
    QFile file(prefsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The leading newline makes the match cover the whole key, not the tail of a longer one.
    QVERIFY(saved.contains("\nDisclos Triangle :@: False\n"));
    QVERIFY(saved.contains("\nSlider Transp :@: 42\n"));
}

// Checks the defaults first, then triggers a colour, the label toggle and a units choice. It
// checks they reach the veil and the check marks, are written to the display settings file, and
// are applied again on the next start.
void TestMenus::displayChoicesShownAndKept()
{
    veiltest::startProgram();
    DisplayMenu &menu = *veiltest::app().displayMenu();
    // Defaults: the historic colour, the label on.
    QVERIFY(menu.colourItem(Veil::ShapeColour::Magenta)->isChecked());
    QVERIFY(menu.labelItem()->isChecked());
    QVERIFY(menu.labelItem()->isEnabled());
    QCOMPARE(veil().shapeColour(), Veil::ShapeColour::Magenta);
    QCOMPARE(menu.colourItem(Veil::ShapeColour::Cyan)->text(), u"Cyan"_s);
    QCOMPARE(menu.labelItem()->text(), u"Étiquette"_s);
    QVERIFY(menu.unitsItem(Veil::Units::Pixels)->isChecked());
    QCOMPARE(veil().units(), Veil::Units::Pixels);
    QCOMPARE(menu.unitsItem(Veil::Units::Points)->text(), u"Points"_s);

    menu.colourItem(Veil::ShapeColour::Black)->trigger();
    menu.labelItem()->trigger();
    menu.unitsItem(Veil::Units::Points)->trigger();

    QCOMPARE(veil().shapeColour(), Veil::ShapeColour::Black);
    QVERIFY(!veil().labelShown());
    QVERIFY(!menu.colourItem(Veil::ShapeColour::Magenta)->isChecked());
    QCOMPARE(veil().units(), Veil::Units::Points);
    QVERIFY(!menu.unitsItem(Veil::Units::Pixels)->isChecked());
    // Kept once they settle, apart from the eight-line settings file.
    const QString file = DisplaySettings::fileIn(veiltest::fake().prefsFolder);
    QTRY_COMPARE(QSettings(file, QSettings::IniFormat).value(u"display/units"_s).toString(), u"points"_s);
    {
        QSettings kept(file, QSettings::IniFormat);
        QCOMPARE(kept.value(u"shape/colour"_s).toString(), u"black"_s);
        QCOMPARE(kept.value(u"shape/label"_s).toString(), u"false"_s);
        QCOMPARE(kept.value(u"display/units"_s).toString(), u"points"_s);
    }

    // The next start shows them again.
    veiltest::resetWindows();
    veiltest::startProgram();
    QCOMPARE(veil().shapeColour(), Veil::ShapeColour::Black);
    QVERIFY(!veil().labelShown());
    QVERIFY(menu.colourItem(Veil::ShapeColour::Black)->isChecked());
    QVERIFY(!menu.labelItem()->isChecked());
    QCOMPARE(veil().units(), Veil::Units::Points);
    QVERIFY(menu.unitsItem(Veil::Units::Points)->isChecked());
}

// enabledDuring starts true, so the test fails if the alert hook never runs. Otherwise it passes
// only when the label item is disabled during the alert and enabled after it.
void TestMenus::displayChoicesWaitForAlert()
{
    QVERIFY(QFile::remove(prefsFile())); // first start: the note comes
    bool enabledDuring = true;
    veiltest::fake().onAlert = [&enabledDuring](const platform::AlertRequest &) {
        enabledDuring = veiltest::app().displayMenu()->labelItem()->isEnabled();
    };
    veiltest::startProgram();
    QCOMPARE(veiltest::fake().alerts.size(), 1);
    QVERIFY(!enabledDuring);
    QVERIFY(veiltest::app().displayMenu()->labelItem()->isEnabled());
}

VEIL_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
