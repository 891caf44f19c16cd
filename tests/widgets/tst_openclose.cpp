// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/panel/PanelSettings.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "gui/update/WebSite.h"
#include "gui/veil/WinTransp.h"

#include <QFile>
#include <QFileInfo>
#include <QSlider>

using namespace Qt::StringLiterals;
using veiltest::fileBytes;
using veiltest::tree;
using veiltest::writeBytes;

// The program's start and end: where the settings live, the first-start note, the failure to
// find a folder for the settings, and the closing that saves and quits.

namespace {

// The settings file's name; the tests that leave the fake's folder as it is expect it under
// at("prefs/"), e.g. "prefs/Veilometer Prefs.txt" in the sandbox.
const QString PrefsName = u"Veilometer Prefs.txt"_s;

WinMain &panel() { return veiltest::panel(); }

// What holds while the first-start note is up.
struct DuringNote {
    // Each flag is written from inside the fake alert hook, so it records the state at the moment
    // the note is up, not after startProgram returns.
    bool panelVisible = false;
    bool veilVisible = false;
    bool initProg = false;
    // The defaults make every check fail if the hook never runs: the three false flags fail their
    // QVERIFY, and a true drapMenu fails the check that menus were not live.
    bool drapMenu = true;
};

} // namespace

class TestOpenClose : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and calls the sandbox's make, so every test starts from what
    // make sets up.
    void init();
    // The same reset the tests call between two starts inside one test function.
    void cleanup() { veiltest::resetWindows(); }

    void firstStartNote_data();
    void firstStartNote();
    void noNoteOnLaterStarts();
    void settingsFolder_data();
    void settingsFolder();
    void settingsFolderCannotBeMade();
    void closeBoxSavesAndQuitsOnce();
    void terminationRequestSavesAndQuitsOnce();
    void terminationDuringOpeningWaitsForItsEnd();

private:
    // Turns a sandbox-relative path into the full path handed to the fake and to file checks.
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    veiltest::Sandbox m_sandbox;
};

void TestOpenClose::init() { m_sandbox.make(); }

void TestOpenClose::firstStartNote_data()
{
    // answer is the button the fake returns to the note; faq says whether that answer must open
    // the FAQ page.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("faq");

    // clang-format off
    QTest::newRow("Ok only closes the note") << 1 << false;
    // 2 is the cancel button, which the note labels "FAQ"; it is the only row expected to open a
    // page.
    QTest::newRow("FAQ opens the FAQ page") << 2 << true;
    // 0 stands for no button at all; it must behave like Ok and open nothing.
    QTest::newRow("no button") << 0 << false;
    // clang-format on
}

void TestOpenClose::firstStartNote()
{
    QFETCH(int, answer);
    QFETCH(bool, faq);
    platform::FakePlatform &fake = veiltest::fake();
    // Queued before the start, because the note is shown inside startProgram and takes the next
    // queued answer.
    fake.alertAnswers.enqueue(answer);
    DuringNote during;
    // The hook runs while the note is up, which is the only point where the mid-opening state can
    // be seen.
    fake.onAlert = [&during](const platform::AlertRequest &) {
        during.panelVisible = panel().isVisible();
        during.veilVisible = veiltest::hasVeil() && veiltest::veil().isVisible();
        during.initProg = veiltest::app().lifecycle().controlsLive();
        during.drapMenu = veiltest::app().lifecycle().menusLive();
    };

    veiltest::startProgram();

    QCOMPARE(fake.alerts.size(), 1);
    const platform::AlertRequest &note = fake.alerts.first();
    // The note carries only a message and two buttons: no explanation and no third button.
    QCOMPARE(note.message, Localisation::Txt_NotesInfos());
    QVERIFY(note.explanation.isEmpty());
    QCOMPARE(note.action, u"Ok"_s);
    QCOMPARE(note.cancel, u"FAQ"_s);
    QVERIFY(note.alternate.isEmpty());
    QCOMPARE(note.icon, 0);
    // The note comes when the program is up and running.
    QVERIFY(during.panelVisible);
    QVERIFY(during.veilVisible);
    QVERIFY(during.initProg);
    // Menus are not yet live while the note waits, and they are once it has been answered, as
    // checked next.
    QVERIFY(!during.drapMenu);
    QVERIFY(veiltest::app().lifecycle().menusLive());

    if (faq) {
        QCOMPARE(fake.urls, QList<QUrl>{WebSite::faqPage()});
        QVERIFY(fake.urls.first().path().endsWith(u"/site/programmes/quillware/Veilometer_FAQ.html"_s));
    } else {
        QVERIFY(fake.urls.isEmpty());
    }
    // None of the three answers quits or reports an error.
    QVERIFY(fake.quits.isEmpty());
    QVERIFY(fake.messages.isEmpty());
}

// The first start shows the note; closing writes the settings file, and with that file present the
// second start shows none.
void TestOpenClose::noNoteOnLaterStarts()
{
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    QCOMPARE(fake.alerts.size(), 1);
    panel().close();
    QVERIFY(QFileInfo::exists(at(u"prefs/"_s + PrefsName)));

    // Windows reset and recorded alerts cleared, so the following checks count only the second
    // start.
    veiltest::resetWindows();
    fake.alerts.clear();
    veiltest::startProgram();

    QVERIFY(fake.alerts.isEmpty());
    QVERIFY(fake.urls.isEmpty());
    QVERIFY(veiltest::app().lifecycle().controlsLive());
    QVERIFY(veiltest::app().lifecycle().menusLive());
}

void TestOpenClose::settingsFolder_data()
{
    QTest::addColumn<QString>("userFolder"); // relative to the test's folder; empty: none
    QTest::addColumn<bool>("besideApp");

    // clang-format off
    QTest::newRow("no user folder") << QString() << true;
    // A user folder that is named but absent falls back to the folder beside the app, like having
    // none at all.
    QTest::newRow("user folder missing") << u"missing/config"_s << true;
    // Only an existing user folder is used directly, and then no folder is made beside the app.
    QTest::newRow("user folder present") << u"prefs"_s << false;
    // clang-format on
}

void TestOpenClose::settingsFolder()
{
    QFETCH(QString, userFolder);
    QFETCH(bool, besideApp);
    platform::FakePlatform &fake = veiltest::fake();
    // An empty column means the fake reports no user folder; otherwise it reports the sandbox
    // path, present or not.
    fake.prefsFolder = userFolder.isEmpty() ? QString() : at(userFolder);
    // The fallback: "VeilometerPrefs" inside the app folder.
    const QString beside = at(u"app/VeilometerPrefs"_s);
    const QString expected = besideApp ? beside : at(userFolder);

    veiltest::startProgram();

    QCOMPARE(veiltest::app().settings()->DossierPref(), FileElement(expected));
    QVERIFY(QFileInfo(expected).isDir());
    // The fallback folder exists exactly when it was chosen, so the "present" row leaves no stray
    // folder beside the app.
    QCOMPARE(QFileInfo::exists(beside), besideApp);
    // The user's folder is not made by the program.
    if (!userFolder.isEmpty() && besideApp)
        QVERIFY(!QFileInfo::exists(at(userFolder)));
    // Every row is a first start, so exactly one note.
    QCOMPARE(fake.alerts.size(), 1);

    // 42 goes through the close-time save, appears in the file as "Slider Transp :@: 42", and is
    // read back into the slider at the second start.
    panel().SliderTransp()->setValue(42);
    panel().close();
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(fileBytes(expected + u'/' + PrefsName).contains("\nSlider Transp :@: 42\n"));

    veiltest::resetWindows();
    fake.alerts.clear();
    veiltest::startProgram();

    // The second start finds the file in the chosen folder: no note, no message, no beep.
    QVERIFY(fake.alerts.isEmpty());
    QCOMPARE(panel().SliderTransp()->value(), 42);
    QVERIFY(fake.messages.isEmpty());
    QVERIFY(fake.beeps.isEmpty());
}

void TestOpenClose::settingsFolderCannotBeMade()
{
    // "VeilometerPrefs" would have to go under a plain file.
    writeBytes(at(u"plain"_s), "a file, not a folder\n");
    platform::FakePlatform &fake = veiltest::fake();
    // No user folder, so the fallback beside the app is the only place left.
    fake.prefsFolder.clear();
    // With the app folder placed below the plain file, the fallback path runs through a file and
    // cannot be created.
    fake.appDir = at(u"plain/app"_s);
    // A listing of the whole sandbox taken before the start, compared afterwards to show nothing
    // was created.
    const QStringList before = tree(m_sandbox.path());

    veiltest::startProgram();

    // The failure is one beep plus one message, then a quit with status 0, and no first-start
    // note.
    QCOMPARE(fake.beeps.size(), 1);
    QCOMPARE(fake.messages,
             QStringList{u"Error !\nPlease contact the authors.\n\nImpossible to create the Preferences folder."_s});
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(fake.alerts.isEmpty());
    // Nothing read, nothing written: the veil was never shown, no file appeared anywhere.
    QVERIFY(!veiltest::veil().isVisible());
    QVERIFY(!panel().isVisible());
    QVERIFY(!veiltest::app().lifecycle().controlsLive());
    QCOMPARE(tree(m_sandbox.path()), before);
    QCOMPARE(fileBytes(at(u"plain"_s)), QByteArray("a file, not a folder\n"));
}

void TestOpenClose::closeBoxSavesAndQuitsOnce()
{
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    const QString file = at(u"prefs/"_s + PrefsName);
    // Starting alone writes no settings file; only the closing does.
    QVERIFY(!QFileInfo::exists(file));
    panel().SliderTransp()->setValue(73);

    // close returns true: the close box is accepted.
    QVERIFY(panel().close());

    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(!veiltest::app().lifecycle().controlsLive());
    QVERIFY(!panel().isVisible());
    const QByteArray saved = fileBytes(file);
    QVERIFY(saved.contains("\nSlider Transp :@: 73\n"));

    // Controls are inert once the closing has begun, and a second close changes nothing.
    panel().SliderTransp()->setValue(10);
    // After the closing the slider no longer reaches the veil: the opacity stays 0.73, the 73 set
    // before closing taken out of 100.
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.73);
    panel().close();
    // The second close adds no quit and leaves the saved bytes as they were.
    QCOMPARE(fake.quits, QList<int>{0});
    QCOMPARE(fileBytes(file), saved);
    QVERIFY(fake.messages.isEmpty());
}

void TestOpenClose::terminationRequestSavesAndQuitsOnce()
{
    // A signal or a logout: the same closing sequence as the close box, once.
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    const QString file = at(u"prefs/"_s + PrefsName);
    panel().SliderTransp()->setValue(64);

    // Goes through the same save-then-quit path as the close box.
    fake.requestTermination();

    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(!veiltest::app().lifecycle().controlsLive());
    QVERIFY(!panel().isVisible());
    const QByteArray saved = fileBytes(file);
    QVERIFY(saved.contains("\nSlider Transp :@: 64\n"));
    // A second termination and then the close box each leave the quits and the file unchanged, and
    // close is still accepted.
    fake.requestTermination();
    QVERIFY(panel().close());
    QCOMPARE(fake.quits, QList<int>{0});
    QCOMPARE(fileBytes(file), saved);
}

// The system's request is watched from the opening's first step, but carried out only once the
// opening is over: the magnifier it launched goes with the program, and the settings are saved.
void TestOpenClose::terminationDuringOpeningWaitsForItsEnd()
{
    platform::FakePlatform &fake = veiltest::fake();
    // An executable script stands in as the magnifier so its launch can take place.
    const QString loupe = at(u"app/veilometer-loupe"_s);
    veiltest::writeBytes(loupe, "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(loupe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // With this setting the opening launches the magnifier, and the hook below fires at that
    // launch.
    veiltest::writeSettings({u"Lancer Loupe :@: True"_s});
    // Starts at -1 so that, if the hook never runs, the comparison with an empty list fails.
    QList<int> quitsAtLaunch{-1};
    // Requests termination in the middle of the opening, at the launch, and records the quits seen
    // at that moment.
    fake.onLaunch = [&fake, &quitsAtLaunch](const QStringList &) {
        fake.requestTermination();
        quitsAtLaunch = fake.quits;
    };

    veiltest::startProgram();

    QCOMPARE(fake.launches.size(), 1);
    // No quit at the launch: the request is held back while the opening goes on.
    QCOMPARE(quitsAtLaunch, QList<int>());
    // Still none when startProgram returns; the quit comes later from the event loop, hence the
    // waiting comparison.
    QVERIFY(fake.quits.isEmpty());
    QTRY_COMPARE(fake.quits, QList<int>{0});
    QVERIFY(!panel().isVisible());
    // One entry: the launched magnifier is ended with the program.
    QCOMPARE(fake.terminated.size(), 1);
    QVERIFY(fileBytes(at(u"prefs/"_s + PrefsName)).contains("\nLancer Loupe :@: True\n"));
}

VEIL_TEST_MAIN(TestOpenClose)
#include "tst_openclose.moc"
