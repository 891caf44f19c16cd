// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RealProcesses.h"
#include "gui/platform/services/Processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;
using platform::LaunchedProcesses;
using platform::ProgramFile;

// What runs and what is asked to quit, against real processes: copies of sleep in the test's own
// folder, on a display of the test's own, so that nothing else on the machine is ever found by
// its file. Where a wrapper, shell or interpreter of the machine starts the program, a bystander
// of this test's own runs it too and must outlive every quit request.

using namespace veiltest::proc;

namespace {

// When main is given either flag as its only argument, it runs as a helper and not as the test
// suite; neverSignalsItself starts copies of this binary with them.
const char *const HelperFlag = "--terminate-own-file";
const char *const SleepFlag = "--sleep";

// The name is "vmprobe-" plus 8 random lowercase letters, 16 characters in all. That is one more
// than the 15 the kernel keeps as a command name, which foundByTheSameFileOnly relies on, and with
// 26^8 (about 2.1e11) choices no two copies share a name.
QString uniqueName()
{
    QString name = u"vmprobe-"_s;
    for (int i = 0; i < 8; ++i)
        name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return name;
}

// Compares canonical paths, so a file given through a link still matches the executable path of a
// group member.
bool groupRuns(qint64 group, const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    for (qint64 pid : groupMembers(group))
        if (exeOf(pid) == target)
            return true;
    return false;
}

int processesRunning(const QString &file) { return int(running(file).size()); }

// A pid of 0 or less is skipped, which covers a start that failed with -1: kill(-1, SIGKILL) would
// signal every process the user may signal. A child still running (-1) is killed and then waited
// for up to 5000 ms so that it is reaped.
void stop(pid_t pid)
{
    if (pid > 0 && endingSignal(pid, 0) == -1) {
        ::kill(pid, SIGKILL);
        endingSignal(pid, 5000);
    }
}

// Sorted copies let pid lists be compared whatever order the scans return them in.
QList<qint64> sorted(QList<qint64> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// A failed QVERIFY here returns only from this helper: the test is marked failed, but the caller
// carries on. Executables get read and execute for owner and others, and nothing for the group.
void writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::ExeOther));
}

// Every test below also runs as if the kernel had no pidfd_open.
void addPidfdRows(const char *what)
{
    // clang-format off
    QTest::newRow(qPrintable(QString::fromLatin1(what) + u", pidfd"_s)) << true;
    // The column is the pidfd flag, and each test passes its negation to simulateNoPidfd, so every
    // check runs once with each.
    QTest::newRow(qPrintable(QString::fromLatin1(what) + u", no pidfd (ENOSYS)"_s)) << false;
    // clang-format on
}

} // namespace

// Every process a test starts, directly or through a launch, is recorded, so that cleanup can end
// it even when a check fails halfway through the test.
class TestProcesses : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void executableAsTheSystemRunsIt_data();
    void executableAsTheSystemRunsIt();
    void foundByTheSameFileOnly_data();
    void foundByTheSameFileOnly();
    void quitSignalsExactlyThoseOfTheUser_data();
    void quitSignalsExactlyThoseOfTheUser();
    void zombieDoesNotCount();
    void replacedExecutableIsAnotherFile();
    void neverSignalsItself();
    void foundOnThisDesktopWithItsArguments_data();
    void foundOnThisDesktopWithItsArguments();
    void wrappersAreTheirLaunchedGroup_data();
    void wrappersAreTheirLaunchedGroup();
    void linkedProgramIsItsTarget_data();
    void linkedProgramIsItsTarget();
    void launchThatFailsIsSaid_data();
    void launchThatFailsIsSaid();

private:
    // A copy of sleep named name in the test's folder (or in a sub-folder), runnable by anyone.
    QString sleeper(const QString &name, const QString &folder = {});
    // Returns -1 when the child started but never came to run exe, which defaults to the first
    // word of command. The child stays recorded either way, so cleanup still stops it.
    pid_t startChild(const QStringList &command, const QString &exe = {}, const QString &display = {});
    // With otherUser set, setpriv runs the copy as uid and gid 65534 with no supplementary groups.
    // The wait is for path, so the child counts only once setpriv has replaced itself with the
    // sleeper.
    pid_t startSleeper(const QString &path, bool otherUser = false);
    // Records the leader of a launch only when pidOf gives a positive pid, so cleanup never kills
    // the group of 0 or -1.
    qint64 launched(LaunchedProcesses &table, quint64 id);

    QTemporaryDir m_dir;
    // The machine's sleep, which each call to sleeper copies.
    QString m_sleep;
    // Children started directly; cleanup stops them and reaps them.
    QList<pid_t> m_children;
    QList<qint64> m_launched; // leaders of launched groups: their groups are ended after each test
};

void TestProcesses::initTestCase()
{
    // The folder and everything in it are shared by all rows of all tests and only go when the
    // test object is destroyed.
    QVERIFY(m_dir.isValid());
    // Another user must be able to run what lies here.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                    | QFile::ExeGroup));
    // Every sleeper is a copy of this file, so an empty result would leave nothing to run.
    m_sleep = QStandardPaths::findExecutable(u"sleep"_s);
    QVERIFY(!m_sleep.isEmpty());
    // The desktop this test and what it starts are on: a made-up display, so that no process of
    // the user's own desktop is ever on it.
    qputenv("DISPLAY", ":77");
    // Unset as well, so the processes started here are on no Wayland desktop of the user either.
    qunsetenv("WAYLAND_DISPLAY");
}

void TestProcesses::cleanup()
{
    // Reset first, so that a test that fails halfway cannot leave pidfd simulated away for the
    // next test.
    platform::simulateNoPidfd(false);
    for (pid_t pid : std::as_const(m_children))
        stop(pid);
    m_children.clear();
    // Every live member of each launched group is killed, and then the leader, a child of this
    // process, is waited for so that no zombie stays behind.
    for (qint64 pid : std::as_const(m_launched)) {
        for (qint64 member : groupMembers(pid))
            ::kill(pid_t(member), SIGKILL);
        ::waitpid(pid_t(pid), nullptr, 0);
    }
    m_launched.clear();
    // What the wrappers started apart left behind runs a file of this folder.
    const QString folder = QFileInfo(m_dir.path()).canonicalFilePath() + u'/';
    for (qint64 pid : allProcesses())
        if (!ended(pid) && exeOf(pid).startsWith(folder))
            ::kill(pid_t(pid), SIGKILL);
}

QString TestProcesses::sleeper(const QString &name, const QString &folder)
{
    // A copy that already exists is reused, so the same name in the same folder is always the same
    // file, while a copy in another folder is a different file with the same name and contents.
    const QString dir = folder.isEmpty() ? m_dir.path() : m_dir.path() + u'/' + folder;
    if (!folder.isEmpty()) {
        QDir().mkpath(dir);
        // The sub-folder must be searchable by others too, or the user 65534 could not reach the
        // copies inside it.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::ExeOther);
    }
    const QString path = dir + u'/' + name;
    if (!QFile::exists(path)) {
        QFile::copy(m_sleep, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                        | QFile::ExeOther);
    }
    return path;
}

pid_t TestProcesses::startChild(const QStringList &command, const QString &exe, const QString &display)
{
    // Waiting for the executable means no scan runs before the child has finished its exec and
    // still shows the file of the process that spawned it.
    const pid_t pid = spawn(command, display);
    if (pid > 0) {
        m_children.append(pid);
        if (!waitForExe(pid, exe.isEmpty() ? command.first() : exe))
            return -1;
    }
    return pid;
}

pid_t TestProcesses::startSleeper(const QString &path, bool otherUser)
{
    const QStringList command = otherUser ? QStringList{u"/usr/bin/setpriv"_s,
                                                        u"--reuid=65534"_s,
                                                        u"--regid=65534"_s,
                                                        u"--clear-groups"_s,
                                                        path,
                                                        u"60"_s}
                                          : QStringList{path, u"60"_s};
    return startChild(command, path);
}

qint64 TestProcesses::launched(LaunchedProcesses &table, quint64 id)
{
    // The id's pid is taken as its process group, which cleanup ends as a whole.
    const qint64 pid = table.pidOf(id);
    if (pid > 0)
        m_launched.append(pid);
    return pid;
}

void TestProcesses::executableAsTheSystemRunsIt_data()
{
    // Placeholders in the rows are filled in by the test itself, once the real paths of the
    // folder, bash and env are known.
    QTest::addColumn<QString>("program"); // <dir>: the test's folder
    QTest::addColumn<QString>("path");    // where it is found; empty: nowhere
    QTest::addColumn<QString>("sameAs");  // the file it is, links followed

    // clang-format off
    QTest::newRow("a path") << u"<dir>/zoomer"_s << u"<dir>/zoomer"_s << u"<dir>/zoomer"_s;
    QTest::newRow("a bare name, through PATH") << u"zoomer"_s << u"<dir>/bin/zoomer"_s << u"<dir>/bin/zoomer"_s;
    QTest::newRow("a link: its target") << u"<dir>/zoom-link"_s << u"<dir>/zoom-link"_s << u"<dir>/zoomer"_s;
    QTest::newRow("a link to a shell") << u"<dir>/magnify"_s << u"<dir>/magnify"_s << u"<bash>"_s;
    QTest::newRow("a shell by its name") << u"bash"_s << u"<bash>"_s << u"<bash>"_s;
    QTest::newRow("env") << u"env"_s << u"<env>"_s << u"<env>"_s;
    QTest::newRow("a script") << u"<dir>/zoom.sh"_s << u"<dir>/zoom.sh"_s << u"<dir>/zoom.sh"_s;
    QTest::newRow("not in PATH") << u"no-such-zoomer"_s << QString() << QString();
    QTest::newRow("missing") << u"<dir>/gone"_s << QString() << QString();
    QTest::newRow("not executable") << u"<dir>/notes"_s << QString() << QString();
    QTest::newRow("a folder") << u"<dir>/bin"_s << QString() << QString();
    QTest::newRow("a FIFO") << u"<dir>/pipe"_s << QString() << QString();
    QTest::newRow("nothing") << QString() << QString() << QString();
    // clang-format on
}

void TestProcesses::executableAsTheSystemRunsIt()
{
    QFETCH(QString, program);
    QFETCH(QString, path);
    QFETCH(QString, sameAs);
    const QString dir = m_dir.path();
    const QString bash = QStandardPaths::findExecutable(u"bash"_s);
    const QString env = QStandardPaths::findExecutable(u"env"_s);
    QVERIFY(!bash.isEmpty() && !env.isEmpty());
    const auto expand = [&](QString text) {
        return text.replace(u"<dir>"_s, dir).replace(u"<bash>"_s, bash).replace(u"<env>"_s, env);
    };
    // These files are built again for each row: sleeper reuses an existing copy, and QFile::link
    // simply fails when the link is already there.
    sleeper(u"zoomer"_s);
    sleeper(u"zoomer"_s, u"bin"_s);
    QFile::link(dir + u"/zoomer"_s, dir + u"/zoom-link"_s);
    QFile::link(bash, dir + u"/magnify"_s);
    writeFile(dir + u"/zoom.sh"_s, "#!/bin/sh\nexec sleep 60\n", true);
    writeFile(dir + u"/notes"_s, "text\n", false);
    if (!QFile::exists(dir + u"/pipe"_s))
        QCOMPARE(::mkfifo(QFile::encodeName(dir + u"/pipe"_s).constData(), 0700), 0);
    const QByteArray oldPath = qgetenv("PATH");
    // The bin folder goes first in PATH, so the bare name zoomer resolves to the copy in <dir>/bin
    // and not to anything else.
    qputenv("PATH", QFile::encodeName(dir + u"/bin:"_s) + oldPath);

    const ProgramFile file = platform::executableFile(expand(program));
    // PATH is restored right after the call and before any check, because a failing QCOMPARE
    // returns at once and would otherwise leave the changed PATH for later tests.
    qputenv("PATH", oldPath);

    QCOMPARE(file.path, expand(path));
    // Every row, including those that find nothing, expects a file that matches any arguments.
    QVERIFY(file.anyArguments);
    if (!file.found())
        return;
    // stat follows links, so the device and inode expected are those of the file a link leads to,
    // not those of the link itself.
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(expand(sameAs)).constData(), &info), 0);
    QCOMPARE(file.device, quint64(info.st_dev));
    QCOMPARE(file.inode, quint64(info.st_ino));
}

void TestProcesses::foundByTheSameFileOnly_data()
{
    QTest::addColumn<bool>("pidfd");
    addPidfdRows("scan");
}

void TestProcesses::foundByTheSameFileOnly()
{
    QFETCH(bool, pidfd);
    platform::simulateNoPidfd(!pidfd);
    const QString name = uniqueName();
    const QString path = sleeper(name);
    QVERIFY(QFile::link(path, m_dir.path() + u'/' + name + u"-link"_s));
    const QString hard = m_dir.path() + u'/' + name + u"-hard"_s;
    // A hard link shares the inode and so must be found, but not every file system allows one; in
    // that case the row simply leaves it out.
    const bool hardLinked = ::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()) == 0;
    const pid_t direct = startSleeper(path);
    // Through a symbolic link the process runs the target, so the wait is for path and not for the
    // link.
    const pid_t throughLink = startChild({m_dir.path() + u'/' + name + u"-link"_s, u"60"_s}, path);
    const pid_t throughHardLink = hardLinked ? startChild({hard, u"60"_s}, hard) : -1;
    // The same program, the same name, another copy: another file.
    const pid_t copy = startSleeper(sleeper(name, u"elsewhere"_s));
    QVERIFY(direct > 0 && throughLink > 0 && copy > 0);

    QList<qint64> expected{direct, throughLink};
    if (hardLinked)
        expected.append(throughHardLink);
    // Only processes running the very same file are found: the direct start, the symbolic link and
    // the hard link. The copy in elsewhere is a different inode and is left out.
    QCOMPARE(sorted(platform::findProcesses(platform::executableFile(path))), sorted(expected));
    // The name alone finds nothing: the kernel's command name is not what is compared.
    QCOMPARE(procText(direct, "comm").trimmed(), name.left(15));
    QVERIFY(platform::findProcesses(platform::executableFile(name)).isEmpty());
    // An empty ProgramFile matches no process rather than every process.
    QVERIFY(platform::findProcesses(ProgramFile()).isEmpty());
}

void TestProcesses::quitSignalsExactlyThoseOfTheUser_data()
{
    QTest::addColumn<bool>("pidfd");
    addPidfdRows("quit");
}

void TestProcesses::quitSignalsExactlyThoseOfTheUser()
{
    QFETCH(bool, pidfd);
    platform::simulateNoPidfd(!pidfd);
    const QString name = uniqueName();
    const QString path = sleeper(name);
    const pid_t mine = startSleeper(path);
    const pid_t mineToo = startSleeper(path);
    const pid_t copy = startSleeper(sleeper(name, u"elsewhere"_s));
    QVERIFY(mine > 0 && mineToo > 0 && copy > 0);
    pid_t otherUser = -1;
    // The other-user case needs root and setpriv. Without them the row still checks the user's own
    // processes and then skips.
    const bool asRoot = getuid() == 0 && QFile::exists(u"/usr/bin/setpriv"_s);
    if (asRoot) {
        otherUser = startSleeper(path, true);
        QVERIFY(otherUser > 0);
        // The real uid in the status file shows that setpriv really switched user before the file
        // was found.
        QVERIFY(procText(otherUser, "status").contains(u"Uid:\t65534"_s));
    }

    LaunchedProcesses table;
    // With id 0 there is no launch to look at, so only the files listed decide whether anything
    // runs.
    QVERIFY(table.runs(0, {platform::executableFile(path)}));
    table.terminate(0, {platform::executableFile(path)});

    QCOMPARE(endingSignal(mine, 5000), SIGTERM);
    QCOMPARE(endingSignal(mineToo, 5000), SIGTERM);
    // -1 means the process was still running after 300 ms: a copy elsewhere is another file and is
    // never asked to quit.
    QCOMPARE(endingSignal(copy, 300), -1);
    QVERIFY(!table.runs(0, {platform::executableFile(path)}));
    if (asRoot)
        QCOMPARE(endingSignal(otherUser, 0), -1);
    else
        QSKIP("not root: no process of another user to leave alone");
}

// A zombie no longer runs: it must not count as running, and a terminate must not change how it
// ended.
void TestProcesses::zombieDoesNotCount()
{
    const QString path = sleeper(uniqueName());
    // Ends at once and stays a zombie until it is waited for.
    const pid_t pid = spawn({path, u"0"_s});
    QVERIFY(pid > 0);
    m_children.append(pid);
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(pid), 'Z', 5000);

    LaunchedProcesses table;
    QVERIFY(!table.runs(0, {platform::executableFile(path)}));
    table.terminate(0, {platform::executableFile(path)});
    int code = -1;
    // Ending signal 0 with exit code 0 shows that the sleeper exited by itself on "0" and was
    // never signalled.
    QCOMPARE(endingSignal(pid, 1000, &code), 0);
    QCOMPARE(code, 0);
}

void TestProcesses::replacedExecutableIsAnotherFile()
{
    // Whatever now lies at the path is not the file the old process runs.
    const QString path = sleeper(uniqueName());
    const pid_t old = startSleeper(path);
    QVERIFY(old > 0);
    QVERIFY(QFile::remove(path));
    // Once the file is deleted, the process's executable path gets the " (deleted)" suffix the
    // kernel adds, and the path finds no file at all.
    QVERIFY(exeOf(old).endsWith(u" (deleted)"_s));
    QVERIFY(!platform::executableFile(path).found());
    // A fresh copy at the same path is a different inode, so neither runs nor terminate may count
    // the old process.
    sleeper(QFileInfo(path).fileName());

    LaunchedProcesses table;
    QVERIFY(!table.runs(0, {platform::executableFile(path)}));
    table.terminate(0, {platform::executableFile(path)});
    QCOMPARE(endingSignal(old, 300), -1);
}

void TestProcesses::neverSignalsItself()
{
    // A copy of this test asks every process of its own file to quit: its sibling, the same
    // file in sleep mode, ends; the copy does not.
    const QString self = m_dir.path() + u'/' + uniqueName();
    // The copy is a different file from the running test, so its processes are only the helper and
    // its sibling.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));
    QVERIFY(QFile::setPermissions(self, QFile::ReadOwner | QFile::ExeOwner));
    const pid_t sibling = startChild({self, QString::fromLatin1(SleepFlag)});
    QVERIFY(sibling > 0);

    // The helper exits with 3 when it finds its own pid, so exit code 0 means it both left itself
    // out of the scan and was not ended by its own terminate.
    const pid_t helper = spawn({self, QString::fromLatin1(HelperFlag)});
    QVERIFY(helper > 0);
    m_children.append(helper);
    int code = -1;
    QCOMPARE(endingSignal(helper, 10000, &code), 0);
    QCOMPARE(code, 0);
    // The sibling runs the same copied file in sleep mode, so it must receive the SIGTERM the
    // helper sent.
    QCOMPARE(endingSignal(sibling, 5000), SIGTERM);
}

void TestProcesses::foundOnThisDesktopWithItsArguments_data()
{
    QTest::addColumn<QString>("display");       // the process's DISPLAY; "-": none
    QTest::addColumn<QStringList>("arguments"); // it is given
    QTest::addColumn<bool>("anyArguments");     // asked about
    QTest::addColumn<bool>("found");

    // This test's own DISPLAY is ":77".
    // clang-format off
    QTest::newRow("this display") << u":77"_s << QStringList{u"60"_s} << true << true;
    // A screen number after the display still counts as display 77, while a host name before ":77"
    // makes it another machine's display.
    QTest::newRow("this display, screen 0") << u":77.0"_s << QStringList{u"60"_s} << true << true;
    QTest::newRow("another display") << u":78"_s << QStringList{u"60"_s} << true << false;
    QTest::newRow("another host's display 77") << u"far:77"_s << QStringList{u"60"_s} << true << false;
    QTest::newRow("no display") << u"-"_s << QStringList{u"60"_s} << true << false;
    // With anyArguments false, only the exact argument list {"60"} matches, so "61", and "60 1"
    // with one argument more, are not found.
    QTest::newRow("the arguments asked for") << u":77"_s << QStringList{u"60"_s} << false << true;
    QTest::newRow("other arguments") << u":77"_s << QStringList{u"61"_s} << false << false;
    QTest::newRow("one argument more") << u":77"_s << QStringList{u"60"_s, u"1"_s} << false << false;
    // clang-format on
}

void TestProcesses::foundOnThisDesktopWithItsArguments()
{
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(bool, anyArguments);
    QFETCH(bool, found);
    const QString path = sleeper(uniqueName());
    // The child's DISPLAY is the row's value, or none at all for "-".
    const pid_t pid = startChild(QStringList{path} + arguments, path, display);
    QVERIFY(pid > 0);
    ProgramFile file = platform::executableFile(path);
    file.anyArguments = anyArguments;
    // Set to "60", the arguments of the rows that expect the process to be found.
    file.arguments = {u"60"_s};

    QCOMPARE(platform::findProcesses(file), found ? QList<qint64>{pid} : QList<qint64>());
    LaunchedProcesses table;
    QCOMPARE(table.runs(0, {file}), found);
    table.terminate(0, {file});
    // A process expected to end gets 5000 ms to die of SIGTERM; one expected to survive must still
    // run (-1) after 300 ms.
    QCOMPARE(endingSignal(pid, found ? 5000 : 300), found ? SIGTERM : -1);
}

void TestProcesses::wrappersAreTheirLaunchedGroup_data()
{
    // Launched; <z>: the magnifier (a copy of sleep), <o>: another copy, <dir>: the test's folder.
    QTest::addColumn<QStringList>("command");
    // Of the same wrapper, started apart before and after the launch; <n>: 1, then 2.
    QTest::addColumn<QStringList>("bystander");
    // What the launch settles into, its arguments after it.
    QTest::addColumn<QStringList>("settled");
    QTest::addColumn<bool>("pidfd");

    // The python rows are added only when a real python is found on the machine.
    const QString python = realPython();
    const QStringList z61{u"<z>"_s, u"61"_s};
    const auto row = [](const char *name, const QStringList &command, const QStringList &bystander,
                        const QStringList &settled, bool pidfd = true) {
        // clang-format off
        QTest::newRow(name) << command << bystander << settled << pidfd;
        // clang-format on
    };
    row("flock", {u"flock"_s, u"<dir>/m.lock"_s, u"<z>"_s, u"61"_s},
        {u"/usr/bin/flock"_s, u"<dir>/x<n>.lock"_s, u"<o>"_s, u"61"_s}, z61);
    row("flock, no pidfd", {u"flock"_s, u"<dir>/m.lock"_s, u"<z>"_s, u"61"_s},
        {u"/usr/bin/flock"_s, u"<dir>/x<n>.lock"_s, u"<o>"_s, u"61"_s}, z61, false);
    row("/usr/bin/time", {u"/usr/bin/time"_s, u"-o"_s, u"/dev/null"_s, u"<z>"_s, u"61"_s},
        {u"/usr/bin/time"_s, u"-o"_s, u"/dev/null"_s, u"<o>"_s, u"61"_s}, z61);
    row("nice", {u"nice"_s, u"<z>"_s, u"61"_s}, {u"/usr/bin/nice"_s, u"<o>"_s, u"61"_s}, z61);
    row("env", {u"env"_s, u"LANG=C"_s, u"<z>"_s, u"61"_s}, {u"/usr/bin/env"_s, u"<o>"_s, u"61"_s}, z61);
    // The trailing ": " keeps bash running as the parent of the sleeper, while "&" lets bash end
    // first and leave the sleeper in the group without it.
    row("bash -c that stays the parent", {u"bash"_s, u"-c"_s, u"<z> 61; :"_s}, {u"<bash>"_s, u"-c"_s, u"<o> 61; :"_s},
        z61);
    row("bash -c that ends first", {u"bash"_s, u"-c"_s, u"<z> 61 & :"_s}, {u"<bash>"_s, u"-c"_s, u"<o> 61 & :"_s}, z61);
    // wrap.sh names the sleeper without exec, so sh stays as the parent and the group holds two
    // processes.
    row("a script that does not exec", {u"<dir>/wrap.sh"_s}, {u"/bin/sh"_s, u"<dir>/wrap-other.sh"_s}, z61);
    row("a script that does not exec, no pidfd", {u"<dir>/wrap.sh"_s}, {u"/bin/sh"_s, u"<dir>/wrap-other.sh"_s}, z61,
        false);
    // link1 leads to link2, which leads to the zoomer. The bystander runs the same zoomer file
    // with 99 instead of 61, so only its arguments tell it apart.
    row("a chain of links", {u"<dir>/link1"_s, u"61"_s}, {u"<z>"_s, u"99"_s}, z61);
    if (!python.isEmpty()) {
        row("python3 -c that starts it", {python, u"-c"_s, u"import subprocess; subprocess.run(['<z>', '61'])"_s},
            {python, u"-c"_s, u"import subprocess; subprocess.run(['<o>', '61'])"_s}, z61);
        // Here the interpreter itself is what settles, so the expected file is python's canonical
        // path and its arguments are the -c script.
        row("python3 -c itself", {python, u"-c"_s, u"import time; time.sleep(61)"_s},
            {python, u"-c"_s, u"import time; time.sleep(62)"_s},
            {QFileInfo(python).canonicalFilePath(), u"-c"_s, u"import time; time.sleep(61)"_s});
    }
}

// Whatever wrapper the launch goes through, the launch is its process group: all of it ends,
// and a process of the same wrapper started apart is never taken for it.
void TestProcesses::wrappersAreTheirLaunchedGroup()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, bystander);
    QFETCH(QStringList, settled);
    QFETCH(bool, pidfd);
    platform::simulateNoPidfd(!pidfd);
    const QString zoomer = sleeper(uniqueName());
    const QString other = sleeper(uniqueName());
    const QString bash = QStandardPaths::findExecutable(u"bash"_s);
    const auto expand = [&](QStringList words) {
        for (QString &word : words)
            word.replace(u"<z>"_s, zoomer)
                .replace(u"<o>"_s, other)
                .replace(u"<dir>"_s, m_dir.path())
                .replace(u"<bash>"_s, bash);
        return words;
    };
    command = expand(command);
    bystander = expand(bystander);
    settled = expand(settled);
    // Neither script execs, so sh stays running as the parent of its sleeper.
    writeFile(m_dir.path() + u"/wrap.sh"_s, ("#!/bin/sh\n" + zoomer + " 61\n").toUtf8(), true);
    writeFile(m_dir.path() + u"/wrap-other.sh"_s, ("#!/bin/sh\n" + other + " 61\n").toUtf8(), true);
    // The links are removed first because the test folder lasts across rows, and QFile::link will
    // not replace a link that is already there.
    QFile::remove(m_dir.path() + u"/link1"_s);
    QFile::remove(m_dir.path() + u"/link2"_s);
    QVERIFY(QFile::link(zoomer, m_dir.path() + u"/link2"_s));
    QVERIFY(QFile::link(m_dir.path() + u"/link2"_s, m_dir.path() + u"/link1"_s));
    // <n> gives each bystander its own number, so the two flock bystanders take x1.lock and
    // x2.lock and never wait on each other or on the launch's m.lock.
    const auto numbered = [&bystander](int n) {
        QStringList words = bystander;
        for (QString &word : words)
            word.replace(u"<n>"_s, QString::number(n));
        return words;
    };
    const pid_t before = spawn(numbered(1));
    QVERIFY(before > 0);
    m_children.append(before);

    LaunchedProcesses table;
    // Before any launch, id 0 with no files counts as nothing running.
    QVERIFY(!table.runs(0, {}));
    const quint64 id = table.launch(command.first(), command.mid(1));
    QVERIFY(id != 0);
    const qint64 group = launched(table, id);
    QVERIFY(group > 0);
    QVERIFY(table.runs(id, {}));
    // Settled: a process of the group runs the file expected.
    QTRY_VERIFY_WITH_TIMEOUT(groupRuns(group, settled.first()), 5000);
    const pid_t during = spawn(numbered(2));
    QVERIFY(during > 0);
    m_children.append(during);
    // Both bystanders run the other copy, directly or through wrap-other.sh, so two processes of
    // it run. In the link-chain and python-itself rows the bystanders never name <o>, so none do.
    const bool othersRun = bystander.join(u' ').contains(other) || bystander.last().endsWith(u"wrap-other.sh"_s);
    QTRY_COMPARE_WITH_TIMEOUT(processesRunning(other), othersRun ? 2 : 0, 5000);

    // The live processes of the group, a wrapper that ended first left out.
    QTRY_COMPARE_WITH_TIMEOUT(sorted(table.members(id)), sorted(groupMembers(group)), 5000);
    const ProgramFile seen = table.launchedFile(id);
    QCOMPARE(QFileInfo(seen.path).canonicalFilePath(), QFileInfo(settled.first()).canonicalFilePath());
    QVERIFY(!seen.anyArguments);
    QCOMPARE(seen.arguments, settled.mid(1));
    // Found by what it runs, the bystanders are not.
    const QList<qint64> members = groupMembers(group);
    const QList<qint64> found = platform::findProcesses(seen);
    // Exactly one process is found, and it is in the group: the bystanders run another file or
    // other arguments, so none of them is taken for the launch.
    QCOMPARE(found.size(), 1);
    QVERIFY(members.contains(found.first()));
    // Terminating by id ends the whole group, however many wrapper processes remain in it.
    table.terminate(id, {seen});
    QTRY_VERIFY_WITH_TIMEOUT(groupMembers(group).isEmpty(), 5000);
    QVERIFY(!table.runs(id, {seen}));
    QVERIFY(table.members(id).isEmpty());
    // Gives a signal wrongly sent to a bystander time to arrive before the checks below.
    QThread::msleep(200);
    // A bystander that ended by itself left what it started behind, running.
    for (pid_t pid : {before, during})
        QVERIFY(QList<int>({-1, 0}).contains(endingSignal(pid, 0)));
    QCOMPARE(processesRunning(other), othersRun ? 2 : 0);
    // Forgotten, the ended leader is reaped: no zombie is left behind.
    table.forget(id);
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(group), '?', 5000);
}

void TestProcesses::linkedProgramIsItsTarget_data()
{
    QTest::addColumn<bool>("pidfd");
    addPidfdRows("link");
}

void TestProcesses::linkedProgramIsItsTarget()
{
    // A magnifier reached through a link: the process runs the target, and is found and quit.
    QFETCH(bool, pidfd);
    platform::simulateNoPidfd(!pidfd);
    const QString name = uniqueName();
    // The target sits in the real sub-folder, and the link named -loupe points to it from the test
    // folder.
    const QString target = sleeper(name, u"real"_s);
    const QString link = m_dir.path() + u'/' + name + u"-loupe"_s;
    QVERIFY(QFile::link(target, link));
    const pid_t before = startChild({link, u"60"_s}, target);
    QVERIFY(before > 0);

    LaunchedProcesses table;
    // A process started earlier through the link is already found by the link's file, before
    // anything is launched.
    QVERIFY(table.runs(0, {platform::executableFile(link)}));
    const quint64 id = table.launch(link, {u"60"_s});
    QVERIFY(id != 0);
    const qint64 pid = launched(table, id);
    QVERIFY(waitForExe(pid, target));
    // Both the earlier process and the launched one run the target, and the link's file finds
    // exactly these two.
    QCOMPARE(sorted(platform::findProcesses(platform::executableFile(link))), sorted({before, pid}));

    table.terminate(id, {platform::executableFile(link)});
    // The launched process is only required to end within 5000 ms; the earlier process must have
    // died of SIGTERM.
    QVERIFY(endsWithin(pid, 5000));
    QCOMPARE(endingSignal(before, 5000), SIGTERM);
    QVERIFY(!table.runs(id, {platform::executableFile(link)}));
}

void TestProcesses::launchThatFailsIsSaid_data()
{
    QTest::addColumn<QString>("program");

    // clang-format off
    QTest::newRow("missing") << u"<dir>/gone"_s;
    QTest::newRow("not in PATH") << u"no-such-zoomer-anywhere"_s;
    QTest::newRow("not executable") << u"<dir>/notes"_s;
    QTest::newRow("a folder") << u"<dir>/real"_s;
    QTest::newRow("a FIFO") << u"<dir>/pipe"_s;
    QTest::newRow("exec refuses it") << u"<dir>/garbage"_s;
    QTest::newRow("a script whose interpreter is missing") << u"<dir>/orphan.sh"_s;
    // clang-format on
}

// The files are made again for each row. garbage is 64 bytes of 0x01 with the execute bit set, so
// exec rejects its format, and orphan.sh names an interpreter that does not exist.
void TestProcesses::launchThatFailsIsSaid()
{
    QFETCH(QString, program);
    program.replace(u"<dir>"_s, m_dir.path());
    writeFile(m_dir.path() + u"/notes"_s, "text\n", false);
    writeFile(m_dir.path() + u"/garbage"_s, QByteArray(64, '\x01'), true);
    writeFile(m_dir.path() + u"/orphan.sh"_s, "#!/no/such/interpreter\n", true);
    QDir().mkpath(m_dir.path() + u"/real"_s);
    if (!QFile::exists(m_dir.path() + u"/pipe"_s))
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.path() + u"/pipe"_s).constData(), 0700), 0);

    LaunchedProcesses table;
    // A launch that cannot start returns id 0 instead of a process that ends at once.
    QCOMPARE(table.launch(program, {}), quint64(0));
    // Nothing started, and the program's file runs in no process, so runs reports nothing.
    QVERIFY(!table.runs(0, {platform::executableFile(program)}));
}

int main(int argc, char **argv)
{
    // Both helper modes are checked before any Qt application exists, and only when the flag is
    // the single argument.
    if (argc == 2 && std::strcmp(argv[1], SleepFlag) == 0) {
        QThread::sleep(60);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], HelperFlag) == 0) {
        // The helper's own path is taken from argv[0] and made absolute, so it names the copy it
        // was started as.
        const QString own = QFileInfo(QFile::decodeName(argv[0])).absoluteFilePath();
        if (platform::findProcesses(platform::executableFile(own)).contains(qint64(getpid())))
            return 3;
        // A throwaway table with id 0 asks every process of the helper's own file to quit, which
        // must include the sibling and must exclude the helper itself.
        LaunchedProcesses().terminate(0, {platform::executableFile(own)});
        // Time for a stray signal to arrive.
        QThread::msleep(300);
        return 0;
    }
    // Any other command line runs the test suite.
    QCoreApplication app(argc, argv);
    TestProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processes.moc"
