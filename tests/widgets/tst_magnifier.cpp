// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "RealProcesses.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/magnifier/Magnifier.h"
#include "gui/panel/WinMain.h"
#include "gui/platform/services/Processes.h"
#include "gui/util/Lifecycle.h"
#include "gui/veil/WinTransp.h"
#include "core/text/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>
#include <QThread>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;

// The companion magnifier: what the check box, the menu command, the opening and the closing
// launch, ask about and quit, seen through the recording platform; and, with real processes,
// that what is quit is exactly the magnifier.

using namespace veiltest::proc;

namespace {

const QString Loupe = u"veilometer-loupe"_s;

WinMain &panel() { return veiltest::panel(); }
Magnifier &theMagnifier() { return *veiltest::app().magnifier(); }
QCheckBox *box() { return panel().CheckBoxLoupe(); }

void click(QCheckBox *check, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(check, Qt::LeftButton, modifiers, QPoint(8, check->height() / 2));
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    veiltest::writeBytes(path, bytes);
    if (executable)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The value of one key in the settings file written at the end.
QString savedValue(const QString &key)
{
    const QString text = QString::fromUtf8(veiltest::fileBytes(veiltest::prefsFile()));
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(key + u" :@: "_s))
            return line.mid(key.size() + 5);
    return u"<missing>"_s;
}

QString shellWait(const QString &fifo)
{
    // Waits on a pipe nobody writes to: no child to leave behind when the shell ends.
    return u"exec 3<>"_s + fifo + u"; read x <&3; :"_s;
}

} // namespace

class TestMagnifier : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void checkingLaunchesWaitsAndComesBack_data();
    void checkingLaunchesWaitsAndComesBack();
    void settlingMeetsTheUser_data();
    void settlingMeetsTheUser();
    void frontButtonStaysWhileTheLaunchSettles();
    void altIsReadAtTheAction_data();
    void altIsReadAtTheAction();
    void noKnownMagnifierAsks_data();
    void noKnownMagnifierAsks();
    void uncheckingQuitsEvenAMagnifierThatRanBefore();
    void menuChoice_data();
    void menuChoice();
    void openingAndClosing_data();
    void openingAndClosing();
    void programAskedAbout_data();
    void programAskedAbout();
    void failedLaunchIsSaid_data();
    void failedLaunchIsSaid();
    void spaceBarNeverTogglesTheBox();
    void interpretersAndScriptsAreFollowedOnlyThroughTheLaunch_data();
    void interpretersAndScriptsAreFollowedOnlyThroughTheLaunch();
    void linkedMagnifierIsItsTarget_data();
    void linkedMagnifierIsItsTarget();
    void wrapperBystandersAreNeverTheMagnifier_data();
    void wrapperBystandersAreNeverTheMagnifier();
    void aLoupeOnAnotherDesktopIsLeftAlone_data();
    void aLoupeOnAnotherDesktopIsLeftAlone();

private:
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    // Settings with a windowed veil and the box as saved; the magnifier is the default one
    // unless magnifier names another file.
    void start(bool boxSaved, const QString &magnifier = {});
    pid_t startChild(const QStringList &command);
    veiltest::Sandbox m_sandbox;
    QList<pid_t> m_children;
};

void TestMagnifier::init()
{
    m_sandbox.make({u"Applications"_s, u"Other Apps"_s});
    platform::FakePlatform &fake = veiltest::fake();
    fake.applications = at(u"Applications"_s);
    // A desktop of the test's own, and what the program learns kept apart for each test.
    qputenv("DISPLAY", ":77");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_STATE_HOME", QFile::encodeName(at(u"state"_s)));
    writeFile(at(u"app/"_s + Loupe), "#!/bin/sh\n", true);
    // A desktop entry whose program lies in a folder with a space, run with arguments.
    writeFile(at(u"Applications/zoom.desktop"_s),
              "[Desktop Entry]\nType=Application\nName=Zoom\nExec=\"/opt/My Tools/big-zoom\" --follow %U\n", false);
}

void TestMagnifier::cleanup()
{
    const QList<qint64> launched = veiltest::fake().launchedPids;
    veiltest::resetWindows();
    // Launched groups, led by this test's children.
    for (qint64 pid : launched) {
        for (qint64 member : groupMembers(pid))
            ::kill(pid_t(member), SIGKILL);
        ::waitpid(pid_t(pid), nullptr, 0);
    }
    for (pid_t pid : std::as_const(m_children)) {
        if (endingSignal(pid, 0) == -1) {
            ::kill(pid, SIGKILL);
            endingSignal(pid, 5000);
        }
    }
    m_children.clear();
    // What the bystanders' wrappers left behind runs a file of the sandbox.
    const QString folder = QFileInfo(m_sandbox.path()).canonicalFilePath() + u'/';
    for (qint64 pid : allProcesses())
        if (!ended(pid) && QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid)).startsWith(folder))
            ::kill(pid_t(pid), SIGKILL);
}

void TestMagnifier::start(bool boxSaved, const QString &magnifier)
{
    QStringList lines{u"WinTransp PleinEcran :@: False"_s, u"Fenetre Transp :@: 20,50,400,300"_s,
                      u"Slider Transp :@: 60"_s, u"Lancer Loupe :@: "_s + (boxSaved ? u"True"_s : u"False"_s)};
    if (!magnifier.isEmpty())
        lines.append(u"Chemin Loupe :@: "_s + FileElement(at(magnifier)).absolutePath());
    veiltest::writeSettings(lines);
    veiltest::startProgram();
    QVERIFY(veiltest::app().lifecycle().controlsLive());
}

pid_t TestMagnifier::startChild(const QStringList &command)
{
    const pid_t pid = spawn(command);
    if (pid > 0)
        m_children.append(pid);
    return pid;
}

void TestMagnifier::checkingLaunchesWaitsAndComesBack_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("launchedStays");
    QTest::addColumn<int>("windowAt"); // -1: windows are not told apart; 0: none shows; n: from the nth look
    QTest::addColumn<int>("launches");
    QTest::addColumn<int>("queries");
    QTest::addColumn<int>("windowLooks");
    QTest::addColumn<int>("minTicks");
    QTest::addColumn<int>("maxTicks");

    // Each wait is 10 ticks, then 1 for a window, plus the reading that starts it; a query before
    // the launch keeps a second copy from starting.
    // clang-format off
    QTest::newRow("already running: seen at the first look") << true << true << -1 << 0 << 2 << 0 << 20 << 40;
    QTest::newRow("launched: runs as soon as its process lives") << false << true << -1 << 1 << 2 << 1 << 20 << 40;
    QTest::newRow("launched process gone at once, nothing found: six looks, then on")
        << false << false << -1 << 1 << 7 << 0 << 70 << 100;
    // clang-format on
    // Where windows are told apart, the program comes back once the launch's window is up.
    // clang-format off
    QTest::newRow("window up at the first look") << false << true << 1 << 1 << 1 << 1 << 10 << 20;
    QTest::newRow("window up at the third look") << false << true << 3 << 1 << 1 << 3 << 14 << 20;
    QTest::newRow("no window: on after 70 ticks") << false << true << 0 << 1 << 1 << 61 << 130 << 140;
    // clang-format on
    // No process of a launch to ask about: as where windows are not told apart.
    // clang-format off
    QTest::newRow("windows told apart, already running") << true << true << 1 << 0 << 2 << 0 << 20 << 40;
    QTest::newRow("windows told apart, launched process gone at once")
        << false << false << 1 << 1 << 7 << 0 << 70 << 100;
    // clang-format on
}

void TestMagnifier::checkingLaunchesWaitsAndComesBack()
{
    QFETCH(bool, runningBefore);
    QFETCH(bool, launchedStays);
    QFETCH(int, windowAt);
    QFETCH(int, launches);
    QFETCH(int, queries);
    QFETCH(int, windowLooks);
    QFETCH(int, minTicks);
    QFETCH(int, maxTicks);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    QVERIFY(!box()->isChecked());
    const QString loupe = at(u"app/"_s + Loupe);
    if (runningBefore)
        fake.running = {loupe};
    fake.launchedStayAlive = launchedStays;
    fake.windowsKnown = windowAt >= 0;
    fake.windowShownAt = windowAt;
    fake.processQueries.clear();
    const quint64 before = fake.now;

    click(box());

    // The click is over at once: the magnifier settles from the program's event loop.
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launches.size(), launches);
    if (launches)
        QCOMPARE(fake.launches.first(), QStringList{loupe});
    QCOMPARE(fake.activations, 0);
    // Then the program is in front again.
    QTRY_COMPARE(fake.activations, 1);
    QCOMPARE(fake.processQueries, QStringList(queries, loupe));
    QCOMPARE(fake.windowLooks, QList<QList<qint64>>(windowLooks, QList<qint64>{1}));
    const quint64 waited = fake.now - before;
    QVERIFY2(waited >= quint64(minTicks) && waited < quint64(maxTicks), QByteArray::number(waited));
    QVERIFY(fake.fileRequests.isEmpty());
    QVERIFY(fake.terminated.isEmpty());
    QVERIFY(fake.messages.isEmpty());
    QVERIFY(fake.alerts.isEmpty());
}

void TestMagnifier::settlingMeetsTheUser_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens while the launch settles
    QTest::addColumn<int>("activations");

    // clang-format off
    QTest::newRow("unticked: not brought forward") << u"untick"_s << 0;
    QTest::newRow("another launch: brought forward once, after it") << u"launch"_s << 1;
    QTest::newRow("closed: not brought forward") << u"close"_s << 0;
    QTest::newRow("a modal dialog up: left as it is") << u"modal"_s << 0;
    // clang-format on
}

// A launch settles from the event loop, where the user may act before it is over.
void TestMagnifier::settlingMeetsTheUser()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, activations);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    Lifecycle &lifecycle = veiltest::app().lifecycle();
    // The launch's window shows at the second look.
    fake.windowsKnown = true;
    fake.windowShownAt = 2;
    if (meanwhile == u"modal"_s)
        lifecycle.modalStarted();
    const auto modalGone = qScopeGuard([&] {
        if (meanwhile == u"modal"_s)
            lifecycle.modalEnded();
    });

    click(box());

    QVERIFY(box()->isChecked());
    if (meanwhile == u"untick"_s) {
        click(box());
        QVERIFY(!box()->isChecked());
    } else if (meanwhile == u"launch"_s) {
        fake.fileAnswers.enqueue(at(u"Applications/zoom.desktop"_s));
        panel().FichChoixLoupe()->trigger();
        QCOMPARE(fake.launches.size(), 2);
    } else if (meanwhile == u"close"_s) {
        QVERIFY(panel().close());
    }
    QTRY_VERIFY(!theMagnifier().settling());
    QCOMPARE(fake.activations, activations);
    if (activations)
        QCOMPARE(fake.windowLooks.last(), QList<qint64>{qint64(fake.launches.size())});
    // Nothing is waited for any more: the clock is no longer read.
    const quint64 now = fake.now;
    QTest::qWait(200);
    QCOMPARE(fake.now, now);
    QCOMPARE(fake.activations, activations);
}

// The magnifier's window may take the activation from the veil while the launch settles: the
// program comes back in front after it, so the front button stays pressed.
void TestMagnifier::frontButtonStaysWhileTheLaunchSettles()
{
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    QToolButton *front = panel().BevButtFront();
    QApplication::setActiveWindow(&veiltest::veil());
    QVERIFY(front->isChecked());
    fake.windowsKnown = true;
    fake.windowShownAt = 2;

    click(box());
    QApplication::setActiveWindow(nullptr);
    QVERIFY(front->isChecked());
    QTRY_COMPARE(fake.activations, 1);
    QVERIFY(front->isChecked());

    // Settled, the veil losing the activation is the user going elsewhere again.
    QApplication::setActiveWindow(&veiltest::veil());
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!front->isChecked());
}

void TestMagnifier::altIsReadAtTheAction_data()
{
    QTest::addColumn<bool>("altInClick");
    QTest::addColumn<bool>("altNow");
    QTest::addColumn<QString>("answer"); // the file chosen, relative to the sandbox; empty: cancel
    QTest::addColumn<QStringList>("launched");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("knownOneQuit");

    const QStringList defaultLoupe{u"<sandbox>/app/veilometer-loupe"_s};
    // clang-format off
    QTest::newRow("plain click launches the known one") << false << false << QString() << defaultLoupe << true
                                                        << false;
    QTest::newRow("Alt only in the click's event") << true << false << QString() << defaultLoupe << true << false;
    QTest::newRow("Alt now, cancelled: unchecked, the known one quit")
        << false << true << QString() << QStringList() << false << true;
    QTest::newRow("Alt now, another chosen")
        << false << true << u"Applications/zoom.desktop"_s
        << QStringList{u"/opt/My Tools/big-zoom"_s, u"--follow"_s} << true << false;
    // clang-format on
}

void TestMagnifier::altIsReadAtTheAction()
{
    QFETCH(bool, altInClick);
    QFETCH(bool, altNow);
    QFETCH(QString, answer);
    QFETCH(QStringList, launched);
    QFETCH(bool, checked);
    QFETCH(bool, knownOneQuit);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    fake.alt = altNow;
    if (!answer.isEmpty())
        fake.fileAnswers.enqueue(at(answer));

    click(box(), altInClick ? Qt::AltModifier : Qt::NoModifier);

    if (altNow) {
        QCOMPARE(fake.fileRequests.size(), 1);
        const platform::OpenFileRequest &dialog = fake.fileRequests.first();
        QCOMPARE(dialog.startFolder, at(u"Applications"_s));
        QCOMPARE(dialog.title, Localisation::Txt_SelectApplic());
        QVERIFY(dialog.executablesToo);
    } else {
        QVERIFY(fake.fileRequests.isEmpty());
    }
    if (!launched.isEmpty() && launched.first().startsWith(u"<sandbox>/"_s))
        launched.first() = at(launched.first().mid(10));
    QCOMPARE(fake.launches, launched.isEmpty() ? QList<QStringList>() : QList<QStringList>{launched});
    QCOMPARE(box()->isChecked(), checked);
    QCOMPARE(fake.terminated, knownOneQuit ? QStringList{at(u"app/"_s + Loupe)} : QStringList());
    QTRY_COMPARE(fake.activations, launched.isEmpty() ? 0 : 1);
    QVERIFY(fake.messages.isEmpty());
    QVERIFY(fake.alerts.isEmpty());
}

void TestMagnifier::noKnownMagnifierAsks_data()
{
    QTest::addColumn<bool>("onAVolume");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<bool>("choose");

    // clang-format off
    QTest::newRow("removed: opens where it was, cancel") << true << u"app"_s << false;
    QTest::newRow("not on a mounted volume: Applications, cancel") << false << u"Applications"_s << false;
    QTest::newRow("removed: the one chosen is taken, not started twice") << true << u"app"_s << true;
    // clang-format on
}

void TestMagnifier::noKnownMagnifierAsks()
{
    QFETCH(bool, onAVolume);
    QFETCH(QString, startFolder);
    QFETCH(bool, choose);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    QVERIFY(QFile::remove(at(u"app/"_s + Loupe)));
    if (!onAVolume)
        fake.volumes = {platform::Volume{u"/media/elsewhere"_s, u"Elsewhere"_s, 3}};
    const QString other = at(u"Other Apps/"_s + Loupe);
    writeFile(other, "#!/bin/sh\n", true);
    fake.running = {at(u"app/"_s + Loupe), other};
    if (choose)
        fake.fileAnswers.enqueue(other);

    click(box());

    QCOMPARE(fake.fileRequests.size(), 1);
    QCOMPARE(fake.fileRequests.first().startFolder, at(startFolder));
    QCOMPARE(box()->isChecked(), choose);
    QCOMPARE(theMagnifier().LoupeElt.path(), at(choose ? u"Other Apps/"_s + Loupe : u"app/"_s + Loupe));
    // A magnifier whose file is gone is not asked to quit.
    QVERIFY(fake.terminated.isEmpty());
    // The chosen one runs already: it is not started a second time.
    QVERIFY(fake.launches.isEmpty());
    QTRY_COMPARE(fake.activations, choose ? 1 : 0);
    QVERIFY(fake.messages.isEmpty());
}

void TestMagnifier::uncheckingQuitsEvenAMagnifierThatRanBefore()
{
    platform::FakePlatform &fake = veiltest::fake();
    const QString loupe = at(u"app/"_s + Loupe);
    fake.running = {loupe};
    start(false);
    // The running magnifier counts as chosen.
    QVERIFY(box()->isChecked());
    QVERIFY(fake.launches.isEmpty());

    click(box());

    QVERIFY(!box()->isChecked());
    QCOMPARE(fake.terminated, QStringList{loupe});
    QVERIFY(panel().close());
    QCOMPARE(fake.terminated, QStringList{loupe});
    QCOMPARE(savedValue(u"Lancer Loupe"_s), u"False"_s);
    QVERIFY(fake.launches.isEmpty());
}

void TestMagnifier::menuChoice_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<bool>("choose");

    // clang-format off
    QTest::newRow("unchecked, chosen: launched once and checked") << false << true;
    QTest::newRow("checked, another chosen: the old one stays") << true << true;
    QTest::newRow("unchecked, cancelled") << false << false;
    QTest::newRow("checked, cancelled") << true << false;
    // clang-format on
}

void TestMagnifier::menuChoice()
{
    QFETCH(bool, checkedBefore);
    QFETCH(bool, choose);
    platform::FakePlatform &fake = veiltest::fake();
    start(checkedBefore);
    QCOMPARE(box()->isChecked(), checkedBefore);
    const int launchesBefore = int(fake.launches.size());
    fake.activations = 0;
    // The user chooses the desktop entry in Applications, even with a magnifier known.
    if (choose)
        fake.fileAnswers.enqueue(at(u"Applications/zoom.desktop"_s));

    panel().FichChoixLoupe()->trigger();

    QCOMPARE(fake.fileRequests.size(), 1);
    QCOMPARE(fake.fileRequests.first().startFolder, at(u"Applications"_s));
    QCOMPARE(box()->isChecked(), checkedBefore || choose);
    const QStringList zoom{u"/opt/My Tools/big-zoom"_s, u"--follow"_s};
    QCOMPARE(fake.launches.mid(launchesBefore), choose ? QList<QStringList>{zoom} : QList<QStringList>());
    QTRY_COMPARE(fake.activations, choose ? 1 : 0);
    QVERIFY(fake.terminated.isEmpty());

    // What is kept: the box and the magnifier chosen.
    QVERIFY(panel().close());
    QCOMPARE(savedValue(u"Lancer Loupe"_s), checkedBefore || choose ? u"True"_s : u"False"_s);
    QVERIFY(savedValue(u"Chemin Loupe"_s).endsWith(choose ? u":Applications:zoom.desktop"_s : u":app:"_s + Loupe));
    if (!checkedBefore && !choose)
        return;
    // At the end, the magnifier known then is quit: the process launched for it, and nothing
    // launched for the one before; a desktop entry's program is no file to quit by.
    QCOMPARE(fake.terminated, QStringList{choose ? QString() : at(u"app/"_s + Loupe)});
    const quint64 lastLaunch = quint64(fake.launches.size());
    QCOMPARE(fake.terminatedLaunches, QList<quint64>{lastLaunch});
    QVERIFY(fake.liveLaunches.size() == (checkedBefore && choose ? 1 : 0));
}

void TestMagnifier::openingAndClosing_data()
{
    QTest::addColumn<bool>("boxSaved");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("launches");
    QTest::addColumn<bool>("quitAtEnd");

    // clang-format off
    QTest::newRow("saved unchecked, not running") << false << true << false << false << 0 << false;
    QTest::newRow("saved unchecked, running: checked, left running") << false << true << true << true << 0 << false;
    QTest::newRow("saved checked, not running: launched, quit") << true << true << false << true << 1 << true;
    QTest::newRow("saved checked, running: left running") << true << true << true << true << 0 << false;
    QTest::newRow("saved checked, no magnifier file: unchecked") << true << false << false << false << 0 << false;
    // clang-format on
}

void TestMagnifier::openingAndClosing()
{
    QFETCH(bool, boxSaved);
    QFETCH(bool, fileThere);
    QFETCH(bool, running);
    QFETCH(bool, checked);
    QFETCH(int, launches);
    QFETCH(bool, quitAtEnd);
    platform::FakePlatform &fake = veiltest::fake();
    const QString loupe = at(u"app/"_s + Loupe);
    if (!fileThere)
        QVERIFY(QFile::remove(loupe));
    if (running)
        fake.running = {loupe};
    bool initProgAtLaunch = false;
    fake.onLaunch = [&initProgAtLaunch](const QStringList &) {
        initProgAtLaunch = veiltest::app().lifecycle().controlsLive();
    };

    start(boxSaved);

    QCOMPARE(box()->isChecked(), checked);
    QCOMPARE(fake.launches.size(), launches);
    // The opening launches while the controls are still inert.
    QVERIFY(!initProgAtLaunch);
    QVERIFY(fake.fileRequests.isEmpty());
    QVERIFY(fake.terminated.isEmpty());

    QVERIFY(panel().close());
    QCOMPARE(fake.terminated, quitAtEnd ? QStringList{loupe} : QStringList());
    QCOMPARE(fake.terminatedLaunches, quitAtEnd ? QList<quint64>{1} : QList<quint64>());
    QCOMPARE(savedValue(u"Lancer Loupe"_s), checked ? u"True"_s : u"False"_s);
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(fake.messages.isEmpty());
    QVERIFY(fake.alerts.isEmpty());
}

void TestMagnifier::programAskedAbout_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("program"); // <sandbox>: the test's folder
    QTest::addColumn<bool>("desktopEntry");

    // clang-format off
    QTest::newRow("executable: its own path") << u"Other Apps/Loupe"_s << u"<sandbox>/Other Apps/Loupe"_s << false;
    QTest::newRow("desktop entry: what its launch ran") << u"Applications/zoom.desktop"_s
                                                        << u"/opt/My Tools/big-zoom"_s << true;
    QTest::newRow("desktop entry: a bare name, for PATH") << u"Applications/xmag.desktop"_s << u"xmag"_s << true;
    // clang-format on
}

// A desktop entry's program may be a wrapper that other processes of the user run too: it stands
// for the magnifier only once a launch of the entry was seen to run it, at this start or a later one.
void TestMagnifier::programAskedAbout()
{
    QFETCH(QString, element);
    QFETCH(QString, program);
    QFETCH(bool, desktopEntry);
    program.replace(u"<sandbox>"_s, m_sandbox.path());
    platform::FakePlatform &fake = veiltest::fake();
    writeFile(at(u"Other Apps/Loupe"_s), "#!/bin/sh\n", true);
    writeFile(at(u"Applications/xmag.desktop"_s), "[Desktop Entry]\nExec=xmag -mag 3\n", false);
    start(false, element);
    fake.running = {program};
    fake.processQueries.clear();

    click(box());
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launches.size(), desktopEntry ? 1 : 0);
    QCOMPARE(fake.processQueries.value(0), desktopEntry ? QString() : program);
    click(box());
    QVERIFY(!box()->isChecked());
    // The launch is quit, and nothing else by its file.
    QCOMPARE(fake.terminated, QStringList{desktopEntry ? QString() : program});
    QCOMPARE(fake.terminatedLaunches, QList<quint64>{desktopEntry ? 1u : 0u});
    QVERIFY(panel().close());
    if (!desktopEntry)
        return;

    // The next start knows it by what its launch ran.
    veiltest::resetWindows();
    fake.running = {program};
    start(false, element);
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launches.size(), 1);
    QVERIFY(panel().close());
}

void TestMagnifier::failedLaunchIsSaid_data()
{
    QTest::addColumn<QString>("how");    // click, alt-click, menu or opening
    QTest::addColumn<QString>("answer"); // the file chosen, relative to the sandbox
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<QString>("named"); // the file the alert names

    // clang-format off
    QTest::newRow("click: the known one cannot start") << u"click"_s << QString() << false << Loupe;
    QTest::newRow("Alt-click: a text file picked under All files")
        << u"alt-click"_s << u"Other Apps/notes.txt"_s << true << u"notes.txt"_s;
    QTest::newRow("Alt-click: a FIFO") << u"alt-click"_s << u"Other Apps/pipe"_s << true << u"pipe"_s;
    QTest::newRow("Alt-click: a desktop entry whose program cannot start")
        << u"alt-click"_s << u"Applications/zoom.desktop"_s << false << u"zoom.desktop"_s;
    QTest::newRow("menu: a folder") << u"menu"_s << u"Other Apps/Magnifier.app"_s << true << u"Magnifier.app"_s;
    QTest::newRow("opening: saved checked, cannot start") << u"opening"_s << QString() << false << Loupe;
    // clang-format on
}

void TestMagnifier::failedLaunchIsSaid()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, launchWorks);
    QFETCH(QString, named);
    platform::FakePlatform &fake = veiltest::fake();
    writeFile(at(u"Other Apps/notes.txt"_s), "notes\n", false);
    QVERIFY(QDir().mkpath(at(u"Other Apps/Magnifier.app"_s)));
    QCOMPARE(::mkfifo(QFile::encodeName(at(u"Other Apps/pipe"_s)).constData(), 0700), 0);
    fake.launchSucceeds = launchWorks;
    const QString loupe = at(u"app/"_s + Loupe);

    start(how == u"opening"_s);
    fake.alt = how == u"alt-click"_s;
    if (!answer.isEmpty())
        fake.fileAnswers.enqueue(at(answer));
    if (how == u"menu"_s)
        panel().FichChoixLoupe()->trigger();
    else if (how != u"opening"_s)
        click(box());

    QVERIFY(!box()->isChecked());
    QCOMPARE(fake.beeps.size(), 1);
    QCOMPARE(fake.alerts.size(), 1);
    const platform::AlertRequest &alert = fake.alerts.first();
    QCOMPARE(alert.message, u"Impossible de lancer «\u00A0"_s + named + u"\u00A0»."_s);
    QCOMPARE(alert.action, Localisation::Btn_Ok());
    QVERIFY(alert.cancel.isEmpty() && alert.alternate.isEmpty());
    QCOMPARE(alert.icon, 1);
    // Refused: the known magnifier stays, is not asked to quit, and the program is not brought
    // forward as after a launch.
    QCOMPARE(theMagnifier().LoupeElt.path(), loupe);
    QVERIFY(fake.terminated.isEmpty());
    QCOMPARE(fake.activations, 0);

    QVERIFY(panel().close());
    QVERIFY(fake.terminated.isEmpty());
    QCOMPARE(savedValue(u"Lancer Loupe"_s), u"False"_s);
    QVERIFY(savedValue(u"Chemin Loupe"_s).endsWith(u":app:"_s + Loupe));
    QCOMPARE(fake.alerts.size(), 1);
}

void TestMagnifier::spaceBarNeverTogglesTheBox()
{
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    QCOMPARE(box()->focusPolicy(), Qt::NoFocus);
    panel().activateWindow();
    QApplication::setActiveWindow(&panel());

    click(box());
    QVERIFY(box()->isChecked());
    QVERIFY(!box()->hasFocus());

    // Space pressed and released, then Tab through the panel: the box is never reached.
    for (int i = 0; i < 20; ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &panel();
        QVERIFY(target != box());
        QTest::keyClick(target, Qt::Key_Space);
        QTest::keyClick(target, Qt::Key_Tab);
    }
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launches.size(), 1);
    QVERIFY(fake.terminated.isEmpty());
}

void TestMagnifier::interpretersAndScriptsAreFollowedOnlyThroughTheLaunch_data()
{
    QTest::addColumn<QString>("magnifier");     // relative to the sandbox
    QTest::addColumn<QStringList>("bystander"); // started apart; <sandbox>: the test's folder

    const QString fifo = u"<sandbox>/waiting"_s;
    // clang-format off
    QTest::newRow("desktop entry: bash -c") << u"Applications/shell.desktop"_s
                                            << QStringList{QStandardPaths::findExecutable(u"bash"_s), u"-c"_s,
                                                           shellWait(fifo)};
    // clang-format on
    const QString python = realPython();
    if (!python.isEmpty())
        // clang-format off
        QTest::newRow("desktop entry: python3")
            << u"Applications/python.desktop"_s
            << QStringList{QFileInfo(python).canonicalFilePath(), u"-c"_s, u"import time; time.sleep(60)"_s};
    QTest::newRow("a #!/bin/sh script") << u"app/"_s + Loupe << QStringList{u"/bin/sh"_s, u"<sandbox>/app/"_s + Loupe};
    // clang-format on
}

// A process of the same shell or interpreter, even of the same script, is never taken for the
// magnifier: only the process the program launched is followed and quit.
void TestMagnifier::interpretersAndScriptsAreFollowedOnlyThroughTheLaunch()
{
    QFETCH(QString, magnifier);
    QFETCH(QStringList, bystander);
    platform::FakePlatform &fake = veiltest::fake();
    fake.realProcesses = true;
    const QString fifo = at(u"waiting"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0700), 0);
    writeFile(at(u"Applications/shell.desktop"_s),
              ("[Desktop Entry]\nType=Application\nExec=bash -c \"" + shellWait(fifo) + "\"\n").toUtf8(), false);
    writeFile(at(u"Applications/python.desktop"_s),
              "[Desktop Entry]\nType=Application\nExec=python3 -c \"import time; time.sleep(60)\"\n", false);
    writeFile(at(u"app/"_s + Loupe), ("#!/bin/sh\n" + shellWait(fifo) + "\n").toUtf8(), true);
    for (QString &word : bystander)
        word.replace(u"<sandbox>"_s, m_sandbox.path());
    // python3 through PATH is the very file the bystander runs.
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    const QString bin = at(u"bin"_s);
    QVERIFY(QDir().mkpath(bin));
    if (!realPython().isEmpty())
        QVERIFY(QFile::link(realPython(), bin + u"/python3"_s));
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    const pid_t apart = startChild(bystander);
    QVERIFY(apart > 0);
    QThread::msleep(200);

    start(false, magnifier);
    QVERIFY(!box()->isChecked());
    QCOMPARE(theMagnifier().LoupeElt.path(), at(magnifier));

    click(box());
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launchedPids.size(), 1);
    const qint64 first = fake.launchedPids.first();
    QVERIFY(!ended(first));

    click(box());
    QVERIFY(!box()->isChecked());
    QVERIFY(endsWithin(first, 5000));
    QCOMPARE(endingSignal(apart, 200), -1);

    click(box());
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launchedPids.size(), 2);
    const qint64 second = fake.launchedPids.last();

    QVERIFY(panel().close());
    QVERIFY(endsWithin(second, 5000));
    QCOMPARE(endingSignal(apart, 200), -1);
    QCOMPARE(savedValue(u"Lancer Loupe"_s), u"True"_s);
    QVERIFY(fake.alerts.isEmpty());
}

void TestMagnifier::linkedMagnifierIsItsTarget_data()
{
    QTest::addColumn<QString>("magnifier");
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("boxSaved");
    QTest::addColumn<bool>("uncheck");

    const QString link = u"Other Apps/zoom-link"_s;
    const QString entry = u"Applications/linked.desktop"_s;
    // clang-format off
    QTest::newRow("running before: checked, left running at the end") << link << true << false << false;
    QTest::newRow("running before: unchecking quits it") << link << true << false << true;
    QTest::newRow("saved checked: one copy at a time, quit at the end") << entry << false << true << false;
    // clang-format on
}

// The magnifier is reached through a symbolic link: its process runs the link's target.
void TestMagnifier::linkedMagnifierIsItsTarget()
{
    QFETCH(QString, magnifier);
    QFETCH(bool, runningBefore);
    QFETCH(bool, boxSaved);
    QFETCH(bool, uncheck);
    platform::FakePlatform &fake = veiltest::fake();
    fake.realProcesses = true;
    const QString target = at(u"Other Apps/real-zoom"_s);
    const QString link = at(u"Other Apps/zoom-link"_s);
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(u"sleep"_s), target));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(QFile::link(target, link));
    writeFile(at(u"Applications/linked.desktop"_s),
              ("[Desktop Entry]\nType=Application\nExec=\"" + link + "\" 60\n").toUtf8(), false);
    const auto copies = [link] { return platform::findProcesses(platform::executableFile(link)); };
    pid_t before = -1;
    if (runningBefore) {
        before = startChild({link, u"60"_s});
        QVERIFY(before > 0 && waitForExe(before, target));
    }

    start(boxSaved, magnifier);
    QVERIFY(box()->isChecked());

    if (runningBefore) {
        QVERIFY(fake.launches.isEmpty());
        QCOMPARE(copies(), QList<qint64>{before});
        if (uncheck) {
            click(box());
            QCOMPARE(endingSignal(before, 5000), SIGTERM);
        }
        QVERIFY(panel().close());
        QCOMPARE(endingSignal(before, 200), uncheck ? -2 : -1);
        QCOMPARE(savedValue(u"Lancer Loupe"_s), uncheck ? u"False"_s : u"True"_s);
        return;
    }

    QCOMPARE(fake.launchedPids.size(), 1);
    const qint64 first = fake.launchedPids.first();
    QVERIFY(waitForExe(first, target));
    QTRY_COMPARE(copies(), QList<qint64>{first});
    click(box());
    QVERIFY(endsWithin(first, 5000));
    click(box());
    QCOMPARE(fake.launchedPids.size(), 2);
    const qint64 second = fake.launchedPids.last();
    QVERIFY(waitForExe(second, target));
    QTRY_COMPARE(copies(), QList<qint64>{second});

    QVERIFY(panel().close());
    QVERIFY(endsWithin(second, 5000));
    QVERIFY(copies().isEmpty());
    QCOMPARE(savedValue(u"Lancer Loupe"_s), u"True"_s);
}

void TestMagnifier::wrapperBystandersAreNeverTheMagnifier_data()
{
    // The desktop entry's Exec line; <z>: the magnifier (a copy of sleep), <sandbox>: the test's folder.
    QTest::addColumn<QString>("exec");
    // Started apart, before the program and during its run; <o>: another copy of sleep,
    // <n>: 1, then 2.
    QTest::addColumn<QStringList>("bystander");
    // What the launch settles into, its arguments after it.
    QTest::addColumn<QStringList>("settled");

    const QStringList z{u"<z>"_s, u"1000"_s};
    // clang-format off
    QTest::newRow("flock") << u"flock <sandbox>/m.lock <z> 1000"_s
                           << QStringList{u"/usr/bin/flock"_s, u"<sandbox>/x<n>.lock"_s, u"<o>"_s, u"1000"_s} << z;
    QTest::newRow("/usr/bin/time") << u"/usr/bin/time -o /dev/null <z> 1000"_s
                                   << QStringList{u"/usr/bin/time"_s, u"-o"_s, u"/dev/null"_s, u"<o>"_s, u"1000"_s}
                                   << z;
    QTest::newRow("nice") << u"nice <z> 1000"_s << QStringList{u"/usr/bin/nice"_s, u"<o>"_s, u"1000"_s} << z;
    QTest::newRow("bash -c") << u"bash -c \"<z> 1000; :\""_s
                             << QStringList{QStandardPaths::findExecutable(u"bash"_s), u"-c"_s, u"<o> 1000; :"_s}
                             << z;
    QTest::newRow("a script that does not exec") << u"<sandbox>/wrap.sh"_s
                                                 << QStringList{u"/bin/sh"_s, u"<sandbox>/wrap-other.sh"_s} << z;
    QTest::newRow("a chain of links") << u"<sandbox>/link1 1000"_s << QStringList{u"<o>"_s, u"1000"_s} << z;
    // clang-format on
    const QString python = realPython();
    if (!python.isEmpty())
        // clang-format off
        QTest::newRow("python3 -c") << python + u" -c \"import time; time.sleep(1000)\""_s
                                    << QStringList{python, u"-c"_s, u"import time; time.sleep(999)"_s}
                                    << QStringList{python, u"-c"_s, u"import time; time.sleep(1000)"_s};
    // clang-format on
}

// A desktop entry that starts the magnifier through a wrapper: unticking and quitting end the
// whole launch, never the user's other processes of that wrapper; the next start knows a copy
// of the magnifier by what the launch ran.
void TestMagnifier::wrapperBystandersAreNeverTheMagnifier()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, bystander);
    QFETCH(QStringList, settled);
    platform::FakePlatform &fake = veiltest::fake();
    fake.realProcesses = true;
    // Out of the folder with a space: an Exec line names them unquoted.
    const QString zoomer = at(u"zoomer"_s);
    const QString other = at(u"other"_s);
    for (const QString &copy : {zoomer, other}) {
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(u"sleep"_s), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
    }
    QVERIFY(QFile::link(zoomer, at(u"link2"_s)));
    QVERIFY(QFile::link(at(u"link2"_s), at(u"link1"_s)));
    const auto expand = [&](QString text) {
        return text.replace(u"<z>"_s, zoomer).replace(u"<o>"_s, other).replace(u"<sandbox>"_s, m_sandbox.path());
    };
    writeFile(at(u"wrap.sh"_s), ("#!/bin/sh\n" + zoomer + " 1000\n").toUtf8(), true);
    writeFile(at(u"wrap-other.sh"_s), ("#!/bin/sh\n" + other + " 1000\n").toUtf8(), true);
    writeFile(at(u"Applications/wrapped.desktop"_s),
              ("[Desktop Entry]\nType=Application\nExec=" + expand(exec) + "\n").toUtf8(), false);
    for (QString &word : settled)
        word = expand(word);
    const auto startBystander = [&](int n) {
        QStringList command = bystander;
        for (QString &word : command)
            word = expand(word).replace(u"<n>"_s, QString::number(n));
        return startChild(command);
    };
    const bool othersRun = bystander.join(u' ').contains(u"<o>"_s) || bystander.last().endsWith(u"wrap-other.sh"_s);
    const pid_t before = startBystander(1);
    QVERIFY(before > 0);
    QTRY_COMPARE_WITH_TIMEOUT(running(other).size(), othersRun ? 1 : 0, 5000);
    const auto bystandersRun = [&] {
        QThread::msleep(200);
        for (pid_t pid : m_children)
            if (!QList<int>({-1, 0}).contains(endingSignal(pid, 0)))
                return false;
        return running(other).size() == (othersRun ? 2 : 0);
    };
    const auto settles = [&](qint64 group) {
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            const QString target = QFileInfo(settled.first()).canonicalFilePath();
            for (qint64 pid : groupMembers(group))
                if (QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid)) == target)
                    return true;
            QThread::msleep(10);
        }
        return false;
    };

    // Saved checked: the bystander is no magnifier, so it is launched.
    start(true, u"Applications/wrapped.desktop"_s);
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launchedPids.size(), 1);
    const qint64 first = fake.launchedPids.first();
    QVERIFY(settles(first));
    QVERIFY(startBystander(2) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(running(other).size(), othersRun ? 2 : 0, 5000);

    click(box());
    QVERIFY(!box()->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(groupMembers(first).isEmpty(), 5000);
    QVERIFY(bystandersRun());

    click(box());
    QCOMPARE(fake.launchedPids.size(), 2);
    const qint64 second = fake.launchedPids.last();
    QVERIFY(settles(second));
    QVERIFY(panel().close());
    QTRY_VERIFY_WITH_TIMEOUT(groupMembers(second).isEmpty(), 5000);
    QVERIFY(bystandersRun());

    // A copy of what the launch ran, started by the user: the next start counts it as the
    // magnifier, and unticking ends it alone.
    const pid_t copy = startChild(settled);
    QVERIFY(copy > 0 && waitForExe(copy, settled.first()));
    QThread::msleep(100);
    veiltest::resetWindows();
    start(false, u"Applications/wrapped.desktop"_s);
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launchedPids.size(), 2);
    click(box());
    QCOMPARE(endingSignal(copy, 5000), SIGTERM);
    m_children.removeAll(copy);
    QVERIFY(bystandersRun());
}

void TestMagnifier::aLoupeOnAnotherDesktopIsLeftAlone_data()
{
    QTest::addColumn<QString>("display"); // the loupe's; this test's is ":77"
    QTest::addColumn<bool>("ours");

    // clang-format off
    QTest::newRow("another X display") << u":78"_s << false;
    QTest::newRow("another host's display 77") << u"far:77.0"_s << false;
    QTest::newRow("this display, as :77.0") << u":77.0"_s << true;
    // clang-format on
}

// The same user's loupe, the very file chosen, on another desktop: never ticked, never ended.
void TestMagnifier::aLoupeOnAnotherDesktopIsLeftAlone()
{
    QFETCH(QString, display);
    QFETCH(bool, ours);
    platform::FakePlatform &fake = veiltest::fake();
    fake.realProcesses = true;
    const QString loupe = at(u"Other Apps/loupe-copy"_s);
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(u"sleep"_s), loupe));
    QVERIFY(QFile::setPermissions(loupe, QFile::ReadOwner | QFile::ExeOwner));
    const pid_t elsewhere = spawn({loupe, u"1000"_s}, display);
    QVERIFY(elsewhere > 0);
    m_children.append(elsewhere);
    QVERIFY(waitForExe(elsewhere, loupe));
    QThread::msleep(100);

    start(false, u"Other Apps/loupe-copy"_s);
    QCOMPARE(box()->isChecked(), ours);
    QVERIFY(fake.launches.isEmpty());
    if (!ours) {
        // Checked: launched here (a sleep without its argument ends at once), then unchecked.
        click(box());
        QCOMPARE(fake.launches.size(), 1);
    }
    click(box());
    QVERIFY(!box()->isChecked());
    QCOMPARE(endingSignal(elsewhere, ours ? 5000 : 300), ours ? SIGTERM : -1);
    QVERIFY(panel().close());
    if (!ours)
        QCOMPARE(endingSignal(elsewhere, 300), -1);
}

VEIL_TEST_MAIN(TestMagnifier)
#include "tst_magnifier.moc"
