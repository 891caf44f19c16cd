// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"

#include "gui/app/MenuBar1.h"
#include "gui/platform/qt/FileChooser.h"
#include "core/util/FileTypes.h"
#include "gui/util/Fncts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Object names of the menu actions used to judge whether the menus can be used. Each name must
// match an action in the menu bar, because enabledMenuItems calls isEnabled on whatever findChild
// returns.
const QStringList MenuItems{u"FichChoixLoupe"_s, u"FichierPrefs"_s, u"FichierQuitter"_s, u"EditClear"_s};

// Builds the list in MenuItems order, so two snapshots compare equal only when the same actions
// are enabled. The tests expect an empty list while a dialog is open and the earlier list again
// once it closes.
QStringList enabledMenuItems()
{
    QStringList enabled;
    for (const QString &name : MenuItems)
        if (veiltest::menuBar().findChild<QAction *>(name)->isEnabled())
            enabled.append(name);
    return enabled;
}

// What holds while a dialog is up.
struct DuringDialog {
    // Stays false unless the double's hook ran take(), which proves the dialog was actually shown
    // rather than skipped.
    bool seen = false;
    // Starts true so that a hook that never fires fails the !during.drapMenu checks instead of
    // passing them by default.
    bool drapMenu = true;
    bool arrowForced = false;
    QStringList enabledItems;
    // Stays -1 until taken. Once taken it is the number of messages already reported when the
    // dialog opened, for example 1 in dialogBoxWithoutActionCaption, where the error report comes
    // before the alert.
    int messagesBefore = -1;

    // Runs inside the double's onAlert or onChooseFile hook, so each field records the state while
    // the dialog is open rather than before or after it.
    void take()
    {
        seen = true;
        drapMenu = veiltest::app().lifecycle().menusLive();
        arrowForced = veiltest::fake().appCursorForced;
        enabledItems = enabledMenuItems();
        messagesBefore = int(veiltest::fake().messages.size());
    }
};

} // namespace

// Tests of the Fncts dialog helpers against the platform double. Each test works in a fresh
// sandbox folder, and the helper at() turns relative names into paths inside it.
class TestFnctsDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dialogBoxButtons_data();
    void dialogBoxButtons();
    void dialogBoxRequest_data();
    void dialogBoxRequest();
    void dialogBoxWithoutActionCaption();
    void dialogLoadStartFolder_data();
    void dialogLoadStartFolder();
    void dialogLoadBracket_data();
    void dialogLoadBracket();
    void dialogLoadChoice_data();
    void dialogLoadChoice();
    void chooserShowsProgramsWhateverTheirName_data();
    void chooserShowsProgramsWhateverTheirName();
    void errorReports();

private:
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    veiltest::Sandbox m_sandbox;
};

// A new sandbox before every row keeps files, links and pipes made by one row out of the next.
void TestFnctsDialogs::init() { m_sandbox.make(); }

// Both hooks are cleared because their lambdas capture the finished test's locals by reference.
// Setting Modal returns the lifecycle to the state most rows expect unless they set their own.
void TestFnctsDialogs::cleanup()
{
    veiltest::fake().onAlert = nullptr;
    veiltest::fake().onChooseFile = nullptr;
    veiltest::app().lifecycle().setState(Lifecycle::State::Modal);
}

void TestFnctsDialogs::dialogBoxButtons_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<bool>("drapMenuBefore");
    QTest::addColumn<int>("result");

    // Every answer is tried with the menus live and with them off, because the dialog must give
    // back whichever state it found.
    for (bool before : {true, false}) {
        const char *flag = before ? "menus on" : "menus off";
        // clang-format off
        QTest::addRow("action, %s", flag) << 1 << before << 1;
        QTest::addRow("cancel, %s", flag) << 2 << before << 2;
        QTest::addRow("alternate, %s", flag) << 3 << before << 3;
        QTest::addRow("none, %s", flag) << 0 << before << 0;
        // An answer outside 0 to 3, such as 7, comes back from MyDialogBox as 0, the same as no
        // button.
        QTest::addRow("unknown answer, %s", flag) << 7 << before << 0;
        // clang-format on
    }
}

// The queued answer is what the double returns for the alert. The onAlert hook takes the
// mid-dialog snapshot, and the checks after the call compare it with the state before and after.
void TestFnctsDialogs::dialogBoxButtons()
{
    QFETCH(int, pressed);
    QFETCH(bool, drapMenuBefore);
    QFETCH(int, result);
    platform::FakePlatform &fake = veiltest::fake();
    // Running makes menusLive() true and Modal makes it false, which is what the later comparison
    // with drapMenuBefore relies on.
    veiltest::app().lifecycle().setState(drapMenuBefore ? Lifecycle::State::Running : Lifecycle::State::Modal);
    const QStringList enabledBefore = enabledMenuItems();
    fake.alertAnswers.enqueue(pressed);
    DuringDialog during;
    fake.onAlert = [&](const platform::AlertRequest &) { during.take(); };

    QCOMPARE(Fncts::MyDialogBox(u"Message"_s, QString(), u"OK"_s, u"Cancel"_s, u"Other"_s, 0), qint16(result));

    QVERIFY(during.seen);
    // While the alert is up, the menus are off, the arrow is forced and no listed action is
    // enabled, whatever the state was before.
    QVERIFY(!during.drapMenu);
    QVERIFY(during.arrowForced);
    QCOMPARE(during.enabledItems, QStringList());
    QCOMPARE(veiltest::app().lifecycle().menusLive(), drapMenuBefore);
    QCOMPARE(enabledMenuItems(), enabledBefore);
    // Exactly one arrow, then one clear: the cursor is forced for the alert and released after it,
    // with nothing in between.
    QCOMPARE(fake.cursorLog, (QList{platform::CursorChange::appArrow(), platform::CursorChange::appClear()}));
    QVERIFY(!fake.appCursorForced);
    QVERIFY(fake.messages.isEmpty());
}

void TestFnctsDialogs::dialogBoxRequest_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("shownMessage");

    // clang-format off
    QTest::newRow("three buttons") << u"Nouvelle version"_s << u"Version 2\rNotes"_s << u"Fermer"_s
                                   << u"Historique"_s << 0 << u"Nouvelle version"_s;
    QTest::newRow("one button, failure icon") << u"Mise à jour impossible"_s << u"Server Error 1"_s
                                              << QString() << QString() << 1 << u"Mise à jour impossible"_s;
    // An empty message is replaced by a single space. A message of two spaces passes through
    // unchanged, so only an empty message is substituted.
    QTest::newRow("empty message is a space") << QString() << QString() << u"FAQ"_s << QString() << 0
                                              << u" "_s;
    QTest::newRow("blank message kept") << u"  "_s << QString() << QString() << QString() << 0 << u"  "_s;
    // clang-format on
}

// Only the message may be rewritten. Every other field reaches the double's AlertRequest as given,
// with the action caption fixed to OK.
void TestFnctsDialogs::dialogBoxRequest()
{
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(int, icon);
    QFETCH(QString, shownMessage);
    platform::FakePlatform &fake = veiltest::fake();

    Fncts::MyDialogBox(message, explanation, u"OK"_s, cancel, alternate, qint16(icon));

    QCOMPARE(fake.alerts.size(), 1);
    const platform::AlertRequest &shown = fake.alerts.first();
    QCOMPARE(shown.message, shownMessage);
    QCOMPARE(shown.explanation, explanation);
    QCOMPARE(shown.action, u"OK"_s);
    QCOMPARE(shown.cancel, cancel);
    QCOMPARE(shown.alternate, alternate);
    QCOMPARE(shown.icon, icon);
}

// An empty action caption is reported as an error, yet the alert is still shown with the empty
// caption and MyDialogBox returns 1.
void TestFnctsDialogs::dialogBoxWithoutActionCaption()
{
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
    DuringDialog during;
    fake.onAlert = [&](const platform::AlertRequest &) { during.take(); };

    QCOMPARE(Fncts::MyDialogBox(u"Message"_s, QString(), QString(), QString(), QString(), 0), qint16(1));

    QCOMPARE(fake.messages, QStringList{u"Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"_s});
    // The report is already recorded when the alert opens, so it comes before the dialog, not
    // after it.
    QCOMPARE(during.messagesBefore, 1);
    QCOMPARE(fake.alerts.size(), 1);
    QVERIFY(fake.alerts.first().action.isEmpty());
    // The menus were Running before the call and are live again afterwards, even though an error
    // was reported.
    QVERIFY(veiltest::app().lifecycle().menusLive());
}

void TestFnctsDialogs::dialogLoadStartFolder_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("withDocuments");
    QTest::addColumn<QString>("start");

    // clang-format off
    QTest::newRow("file") << u"Pictures/shot.png"_s << true << u"Pictures"_s;
    QTest::newRow("folder") << u"Pictures"_s << true << u"Pictures"_s;
    QTest::newRow("link to a folder") << u"pics link"_s << true << u"pics link"_s;
    // With no item the chooser starts in Documents, and without Documents it falls back to the app
    // folder.
    QTest::newRow("nothing") << QString() << true << u"Documents"_s;
    QTest::newRow("nothing, no Documents") << QString() << false << u"app"_s;
    // An item whose parent folders no longer exist climbs to its nearest existing ancestor, here
    // Pictures.
    QTest::newRow("item whose folders went") << u"Pictures/gone/deeper/x.png"_s << true << u"Pictures"_s;
    // clang-format on
}

void TestFnctsDialogs::dialogLoadStartFolder()
{
    QFETCH(QString, initial);
    QFETCH(bool, withDocuments);
    QFETCH(QString, start);
    platform::FakePlatform &fake = veiltest::fake();
    QVERIFY(QDir().mkpath(at(u"Pictures"_s)));
    QFile shot(at(u"Pictures/shot.png"_s));
    QVERIFY(shot.open(QIODevice::WriteOnly));
    shot.close();
    // The link target is relative, so it resolves to the Pictures folder beside the link inside
    // the sandbox.
    QVERIFY(QFile::link(u"Pictures"_s, at(u"pics link"_s)));
    // Clearing the double's documents list removes the Documents location, so the app-folder
    // fallback is taken.
    if (!withDocuments)
        fake.documents.clear();

    // A default FileElement means no initial item.
    const FileElement element = initial.isEmpty() ? FileElement() : FileElement(at(initial));
    // The test checks only the request the chooser received, not what it returned.
    QVERIFY(Fncts::MyDialogLoad(element, u"Choisir"_s, u"images/pdf"_s).isNull());

    QCOMPARE(fake.fileRequests.size(), 1);
    QCOMPARE(fake.fileRequests.first().startFolder, at(start));
}

void TestFnctsDialogs::dialogLoadBracket_data()
{
    QTest::addColumn<bool>("drapMenuBefore");
    // clang-format off
    QTest::newRow("menus on") << true;
    QTest::newRow("menus off") << false;
    // clang-format on
}

// Cancelled, the dialog gives nothing and leaves the menus and the cursor as they were.
void TestFnctsDialogs::dialogLoadBracket()
{
    QFETCH(bool, drapMenuBefore);
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::app().lifecycle().setState(drapMenuBefore ? Lifecycle::State::Running : Lifecycle::State::Modal);
    const QStringList enabledBefore = enabledMenuItems();
    DuringDialog during;
    // The hook fires while the file chooser is open, so the same menu and cursor checks as for
    // alerts apply to it.
    fake.onChooseFile = [&](const platform::OpenFileRequest &) { during.take(); };

    QVERIFY(Fncts::MyDialogLoad(FileElement(), u"Sélectionner l'application"_s, u"app"_s).isNull());

    QVERIFY(during.seen);
    QVERIFY(!during.drapMenu);
    QVERIFY(during.arrowForced);
    QCOMPARE(during.enabledItems, QStringList());
    QCOMPARE(veiltest::app().lifecycle().menusLive(), drapMenuBefore);
    QCOMPARE(enabledMenuItems(), enabledBefore);
    QCOMPARE(fake.cursorLog, (QList{platform::CursorChange::appArrow(), platform::CursorChange::appClear()}));
    const platform::OpenFileRequest &request = fake.fileRequests.first();
    QCOMPARE(request.title, u"Sélectionner l'application"_s);
    // The chooser gets exactly the name filters FileTypes builds for the filter name.
    QCOMPARE(request.nameFilters, FileTypes::nameFilters(u"app"_s));
    QVERIFY(fake.messages.isEmpty());
}

void TestFnctsDialogs::dialogLoadChoice_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("taken");

    // clang-format off
    QTest::newRow("picture") << u"images/pdf"_s << u"shot.PNG"_s << true;
    QTest::newRow("pdf") << u"images/pdf"_s << u"mock-up.pdf"_s << true;
    QTest::newRow("executable") << u"app"_s << u"veilometer-loupe"_s << true;
    QTest::newRow("desktop entry") << u"app"_s << u"loupe.desktop"_s << true;
    // clang-format on
    // The caller says why a file picked under "All files" cannot serve; without that filter a
    // name typed past the set is no choice.
    // clang-format off
    QTest::newRow("text file under All files: the caller's to refuse") << u"app"_s << u"notes.txt"_s << true;
    // Under the picture filter, a .txt name typed in is refused and MyDialogLoad returns a null
    // element.
    QTest::newRow("text file typed past the picture filter") << u"images/pdf"_s << u"notes.txt"_s << false;
    // clang-format on
}

void TestFnctsDialogs::dialogLoadChoice()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    for (const QString &name :
         {u"shot.PNG"_s, u"mock-up.pdf"_s, u"loupe.desktop"_s, u"notes.txt"_s, u"veilometer-loupe"_s}) {
        QFile file(at(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
    }
    // Owner read and execute only, so the file without an extension counts as a program under the
    // app filter.
    QVERIFY(QFile::setPermissions(at(u"veilometer-loupe"_s), QFile::ReadOwner | QFile::ExeOwner));
    // The double answers the chooser with this absolute path, as if it had been picked.
    veiltest::fake().fileAnswers.enqueue(at(chosen));

    const FileElement result = Fncts::MyDialogLoad(FileElement(), u"Choisir"_s, filter);
    QCOMPARE(result.isNull(), !taken);
    if (taken)
        QCOMPARE(result.path(), at(chosen));
    // Executables are offered only when the filter is app.
    QCOMPARE(veiltest::fake().fileRequests.first().executablesToo, filter == u"app"_s);
}

void TestFnctsDialogs::chooserShowsProgramsWhateverTheirName_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("selected");      // which of the filters is chosen in the dialog
    QTest::addColumn<QStringList>("shown"); // what the list shows, sorted

    const QStringList programs{u"Pixie.app"_s, u"loupe link"_s,       u"sub"_s,
                               u"tool.sh"_s,   u"veilometer-loupe"_s, u"zoom.desktop"_s};
    // clang-format off
    QTest::newRow("app: desktop entries, bundles, folders and every program") << u"app"_s << 0 << programs;
    // Index 1 is the All files entry. It lists every regular file and folder, but the named pipe
    // still does not appear.
    QTest::newRow("app, All files: every file and folder")
        << u"app"_s << 1
        << QStringList{u"Pixie.app"_s, u"loupe link"_s, u"notes.txt"_s, u"readme"_s, u"shot.png"_s, u"sub"_s,
                       u"tool.sh"_s, u"veilometer-loupe"_s, u"zoom.desktop"_s};
    // Under the picture filter, only shot.png matches by name, and the two folders stay listed.
    QTest::newRow("pictures: their names only") << u"images/pdf"_s << 0
                                                << QStringList{u"Pixie.app"_s, u"shot.png"_s, u"sub"_s};
    // clang-format on
}

void TestFnctsDialogs::chooserShowsProgramsWhateverTheirName()
{
    QFETCH(QString, filter);
    QFETCH(int, selected);
    QFETCH(QStringList, shown);
    const QString folder = at(u"apps"_s);
    QVERIFY(QDir().mkpath(folder + u"/sub"_s));
    QVERIFY(QDir().mkpath(folder + u"/Pixie.app"_s));
    const auto file = [&](const QString &name, bool executable) {
        QFile f(folder + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (executable)
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };
    file(u"veilometer-loupe"_s, true);
    file(u"tool.sh"_s, true);
    file(u"zoom.desktop"_s, false);
    file(u"notes.txt"_s, false);
    file(u"readme"_s, false);
    file(u"shot.png"_s, false);
    QVERIFY(QFile::link(u"veilometer-loupe"_s, folder + u"/loupe link"_s));
    // A named pipe that no row expects to see listed.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + u"/pipe"_s).constData(), 0700), 0);

    platform::OpenFileRequest request;
    request.title = u"Choisir"_s;
    request.startFolder = folder;
    request.nameFilters = FileTypes::nameFilters(filter);
    request.executablesToo = FileTypes::showsExecutables(filter);
    // This is the real chooser the platform layer builds from the request, not the double. The
    // unique_ptr deletes it when the test ends.
    const std::unique_ptr<QFileDialog> dialog(platform::makeFileChooser(request));
    // The selected column indexes the list FileTypes returned, so it picks the filter whose effect
    // on the listing is checked.
    dialog->selectNameFilter(request.nameFilters.at(selected));
    dialog->show();
    // listView is the object name of the list inside Qt's widget-based QFileDialog; QVERIFY fails
    // the row if it is not found.
    auto *list = dialog->findChild<QListView *>(u"listView"_s);
    QVERIFY(list);
    // Rows that are present but disabled are left out, because the dialog shows them greyed and
    // they cannot be chosen.
    const auto visible = [list] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            // What shows greyed out cannot be chosen: it counts as not shown.
            if (index.flags().testFlag(Qt::ItemIsEnabled))
                names.append(index.data().toString());
        }
        names.sort();
        return names;
    };
    // Polls because the file system model behind the list fills it asynchronously after show().
    QTRY_COMPARE(visible(), shown);
}

// errorReport puts the text after a one-line header and errorReportTwoLines after a two-line
// header. Both only record messages and raise no alert.
void TestFnctsDialogs::errorReports()
{
    platform::FakePlatform &fake = veiltest::fake();
    Fncts::errorReport(u"PrefsCharger, problem while reading file!"_s);
    Fncts::errorReportTwoLines(u"My DialogBox, BtnAct = ''"_s);
    QCOMPARE(fake.messages,
             (QStringList{u"Error ! Please contact the authors.\nPrefsCharger, problem while reading file!"_s,
                          u"Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"_s}));
    QVERIFY(fake.alerts.isEmpty());
}

VEIL_TEST_MAIN(TestFnctsDialogs)
#include "tst_fnctsdialogs.moc"
