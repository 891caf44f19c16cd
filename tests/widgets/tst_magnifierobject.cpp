// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/magnifier/Magnifier.h"

#include <QFile>

using namespace Qt::StringLiterals;

// The magnifier object on its own, without a panel: the check box's state comes in as
// arguments, the changes it wants of the box go out as requests. What it launches, asks about
// and quits is seen through the recording platform.

namespace {

// Tests the magnifier object on its own, calling its entry points directly: atOpening with the
// saved box state, CheckBoxLoupe_Action, chooseAndLaunch and atClosing. Results are read from two
// places: the fake platform's recorded launches, process queries, quits, alerts and file requests,
// and the box requests captured by BoxRequests. Each test starts from init's sandbox, which holds
// an executable script at app/ plus Loupe, with the lifecycle set to Running. Tests that need the
// program still starting set Starting before building the Magnifier. Every test points LoupeElt at
// the sandbox script, so the known magnifier is always that file.
const QString Loupe = u"veilometer-loupe"_s;

// The box changes the magnifier asks for, in order: "check(1)", "quiet(0)" ...
class BoxRequests {
public:
    // Both signals are connected with m_context as the context object, so the connections end when
    // this object is destroyed. The bool is printed as 1 or 0, so a request to check gives
    // "check(1)".
    explicit BoxRequests(Magnifier &magnifier)
    {
        QObject::connect(&magnifier, &Magnifier::checkRequested, &m_context,
                         [this](bool checked) { log << u"check(%1)"_s.arg(checked); });
        QObject::connect(&magnifier, &Magnifier::checkQuietlyRequested, &m_context,
                         [this](bool checked) { log << u"quiet(%1)"_s.arg(checked); });
    }
    // Entries are kept in emission order, so a test compares the whole sequence, not only the last
    // request.
    QStringList log;

private:
    // Declared after log, so it is destroyed first and the connections are gone before the list
    // they write into.
    QObject m_context;
};

} // namespace

// Each slot builds its own Magnifier after adjusting the fake platform, then compares what was
// recorded. The lifecycle state decides whether the box action does anything at all.
class TestMagnifierObject : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpRule_data();
    void startUpRule();
    void boxAction_data();
    void boxAction();
    void idleUntilStarted();
    void menuChoice_data();
    void menuChoice();
    void endOfRun_data();
    void endOfRun();

private:
    // Resolves a path relative to the sandbox root, which init remakes for every test.
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    // The known magnifier: the script init writes and some rows remove to make it missing.
    QString loupe() const { return at(u"app/"_s + Loupe); }
    veiltest::Sandbox m_sandbox;
};

// Points the fake's applications folder at the sandbox, so menuChoice can check where the file
// request starts. The script gets owner-only read, write and execute permissions, so the rows with
// exists set see a real executable.
void TestMagnifierObject::init()
{
    m_sandbox.make({u"Applications"_s});
    veiltest::fake().applications = at(u"Applications"_s);
    veiltest::writeBytes(loupe(), "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(loupe(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
}

// Puts the lifecycle back to Starting after each test, undoing the Running set in init.
void TestMagnifierObject::cleanup() { veiltest::app().lifecycle().setState(Lifecycle::State::Starting); }

// One row per start-up case. requests lists the box changes asked for, launches counts launch
// attempts, and wasRunning is the expected LoupeWasRunning. For example, "not running, checked,
// cannot start" records one launch attempt even though it fails, one unchecking request and one
// alert.
void TestMagnifierObject::startUpRule_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("boxChecked");
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("launches");
    QTest::addColumn<bool>("wasRunning");

    // An empty list, for rows where the box is left as it is.
    const QStringList none;
    // clang-format off
    QTest::newRow("missing, unchecked") << false << false << false << true << none << 0 << false;
    QTest::newRow("missing, checked: unchecked") << false << false << true << true << QStringList{u"check(0)"_s} << 0
                                                 << false;
    // A magnifier already running with the box unchecked makes the object ask for the box to be
    // checked, with no launch.
    QTest::newRow("running, unchecked: counts as chosen") << true << true << false << true
                                                          << QStringList{u"check(1)"_s} << 0 << true;
    QTest::newRow("running, checked: not started again") << true << true << true << true << none << 0 << true;
    QTest::newRow("not running, checked: launched") << true << false << true << true << none << 1 << false;
    QTest::newRow("not running, checked, cannot start: unchecked")
        << true << false << true << false << QStringList{u"check(0)"_s} << 1 << false;
    QTest::newRow("not running, unchecked") << true << false << false << true << none << 0 << false;
    // clang-format on
}

// The box state comes in only as the argument to atOpening. Existence, running state and launch
// success are set on the fake beforehand.
void TestMagnifierObject::startUpRule()
{
    QFETCH(bool, exists);
    QFETCH(bool, running);
    QFETCH(bool, boxChecked);
    QFETCH(bool, launchWorks);
    QFETCH(QStringList, requests);
    QFETCH(int, launches);
    QFETCH(bool, wasRunning);
    platform::FakePlatform &fake = veiltest::fake();
    // Removing the script is how a row makes the magnifier missing.
    if (!exists)
        QVERIFY(QFile::remove(loupe()));
    // Listing the path in fake.running makes the process query report it as running.
    if (running)
        fake.running = {loupe()};
    fake.launchSucceeds = launchWorks;
    // The rule runs before the start is over: the box's own action must stay idle.
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    Magnifier magnifier(veiltest::app().lifecycle());
    magnifier.LoupeElt = FileElement(loupe());
    BoxRequests box(magnifier);

    magnifier.atOpening(boxChecked);

    QCOMPARE(box.log, requests);
    QCOMPARE(fake.launches.size(), launches);
    // This flag is what atClosing later uses to decide whether to quit the magnifier (see
    // endOfRun).
    QCOMPARE(magnifier.LoupeWasRunning, wasRunning);
    QVERIFY(fake.terminated.isEmpty());
    // A magnifier that cannot start is said.
    QCOMPARE(fake.alerts.size(), launchWorks ? 0 : 1);
}

void TestMagnifierObject::boxAction_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("launches");
    QTest::addColumn<bool>("quit");

    const QStringList none;
    // clang-format off
    QTest::newRow("checked: launched") << true << true << true << none << 1 << false;
    // clang-format on
    // Unchecking runs the action again, which asks the known magnifier to quit: there is none.
    // clang-format off
    QTest::newRow("checked, none known, none chosen: unchecked with its action")
        << false << true << true << QStringList{u"check(0)"_s} << 0 << false;
    // clang-format on
    // Said already; a magnifier running is left alone.
    // clang-format off
    QTest::newRow("checked, cannot start: unchecked quietly")
        << true << true << false << QStringList{u"quiet(0)"_s} << 1 << false;
    // The quit goes to the known path even though fake.running is empty here.
    QTest::newRow("unchecked: asked to quit") << true << false << true << none << 0 << true;
    // With the script removed there is no known magnifier, so unchecking terminates nothing.
    QTest::newRow("unchecked, none known: nothing to quit") << false << false << true << none << 0 << false;
    // clang-format on
}

// Runs in the Running state left by init, with false as the action's second argument. Unlike
// startUpRule, nothing is marked as running beforehand.
void TestMagnifierObject::boxAction()
{
    QFETCH(bool, exists);
    QFETCH(bool, checked);
    QFETCH(bool, launchWorks);
    QFETCH(QStringList, requests);
    QFETCH(int, launches);
    QFETCH(bool, quit);
    platform::FakePlatform &fake = veiltest::fake();
    if (!exists)
        QVERIFY(QFile::remove(loupe()));
    fake.launchSucceeds = launchWorks;
    Magnifier magnifier(veiltest::app().lifecycle());
    magnifier.LoupeElt = FileElement(loupe());
    BoxRequests box(magnifier);

    magnifier.CheckBoxLoupe_Action(checked, false);

    QCOMPARE(box.log, requests);
    QCOMPARE(fake.launches.size(), launches);
    // terminated holds the paths asked to quit, so a quit row expects exactly the known script.
    QCOMPARE(fake.terminated, quit ? QStringList{loupe()} : QStringList());
    // Only a missing magnifier is asked for.
    QCOMPARE(fake.fileRequests.size(), checked && !exists ? 1 : 0);
}

// Starting is set before the object is built. Both a checking and an unchecking call then leave
// every recorded list empty, including processQueries, so the action does not even ask whether the
// magnifier runs.
void TestMagnifierObject::idleUntilStarted()
{
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    Magnifier magnifier(veiltest::app().lifecycle());
    magnifier.LoupeElt = FileElement(loupe());
    BoxRequests box(magnifier);

    magnifier.CheckBoxLoupe_Action(true, true);
    magnifier.CheckBoxLoupe_Action(false, false);

    QCOMPARE(box.log, QStringList());
    QVERIFY(fake.launches.isEmpty());
    QVERIFY(fake.processQueries.isEmpty());
    QVERIFY(fake.terminated.isEmpty());
    QVERIFY(fake.fileRequests.isEmpty());
}

// Two outcomes of the file choice: an answer queued for the fake dialog, or none, which acts as a
// cancel.
void TestMagnifierObject::menuChoice_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QStringList>("requests");
    // clang-format off
    QTest::newRow("chosen: launched, the box checked without its action") << true << QStringList{u"quiet(1)"_s};
    QTest::newRow("cancelled: nothing") << false << QStringList();
    // clang-format on
}

// A second executable sits in the Applications folder. When choose is set its path is queued as
// the dialog's answer; otherwise the queue stays empty.
void TestMagnifierObject::menuChoice()
{
    QFETCH(bool, choose);
    QFETCH(QStringList, requests);
    platform::FakePlatform &fake = veiltest::fake();
    const QString other = at(u"Applications/"_s + Loupe);
    veiltest::writeBytes(other, "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(other, QFile::ReadOwner | QFile::ExeOwner));
    if (choose)
        fake.fileAnswers.enqueue(other);
    Magnifier magnifier(veiltest::app().lifecycle());
    magnifier.LoupeElt = FileElement(loupe());
    BoxRequests box(magnifier);

    magnifier.chooseAndLaunch();

    QCOMPARE(box.log, requests);
    // Always asked, from the Applications folder, even with a magnifier known.
    QCOMPARE(fake.fileRequests.size(), 1);
    QCOMPARE(fake.fileRequests.first().startFolder, at(u"Applications"_s));
    // Each launch is recorded as a list of strings. A chosen file gives exactly one entry holding
    // just its path.
    QCOMPARE(fake.launches, choose ? QList<QStringList>{{other}} : QList<QStringList>());
    // The known magnifier is replaced only by a chosen file; a cancel leaves LoupeElt at the
    // sandbox script.
    QCOMPARE(magnifier.LoupeElt.path(), choose ? other : loupe());
}

// Only a checked box with a magnifier that was not already running leads to a quit.
void TestMagnifierObject::endOfRun_data()
{
    QTest::addColumn<bool>("boxChecked");
    QTest::addColumn<bool>("wasRunning");
    QTest::addColumn<bool>("quit");
    // clang-format off
    QTest::newRow("started by the program: quit") << true << false << true;
    QTest::newRow("ran before the program: stays") << true << true << false;
    QTest::newRow("box unchecked: nothing") << false << false << false;
    // clang-format on
}

// LoupeWasRunning is set directly rather than through atOpening, so each row fixes the two inputs
// atClosing reads.
void TestMagnifierObject::endOfRun()
{
    QFETCH(bool, boxChecked);
    QFETCH(bool, wasRunning);
    QFETCH(bool, quit);
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    Magnifier magnifier(veiltest::app().lifecycle());
    magnifier.LoupeElt = FileElement(loupe());
    magnifier.LoupeWasRunning = wasRunning;

    magnifier.atClosing(boxChecked);

    QCOMPARE(fake.terminated, quit ? QStringList{loupe()} : QStringList());
}

VEIL_TEST_MAIN(TestMagnifierObject)
#include "tst_magnifierobject.moc"
