#include "gui/platform/Processes.h"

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
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;

// The running test and the quit request against real processes: copies of sleep under names of
// our own, so that nothing else on the machine is ever found or signalled.

namespace {

const char *const HelperFlag = "--terminate-own-name";

// A name of exactly 16 characters, one more than the kernel keeps as the command name.
QString uniqueName()
{
    QString name = u"vmprobe-"_s;
    for (int i = 0; i < 8; ++i)
        name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return name;
}

QString procText(pid_t pid, const char *file)
{
    QFile f(u"/proc/%1/%2"_s.arg(pid).arg(QLatin1String(file)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

char stateOf(pid_t pid)
{
    const QString status = procText(pid, "status");
    const qsizetype at = status.indexOf(u"State:"_s);
    return at < 0 ? '?' : status.mid(at + 6).trimmed().at(0).toLatin1();
}

pid_t spawn(const QStringList &command)
{
    QList<QByteArray> bytes;
    for (const QString &word : command)
        bytes.append(QFile::encodeName(word));
    QList<char *> argv;
    for (QByteArray &word : bytes)
        argv.append(word.data());
    argv.append(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv.first(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// The process runs the given executable (setpriv has made way for it, for instance).
bool waitForExe(pid_t pid, const QString &executable)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (QFileInfo(QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid))).fileName() == QFileInfo(executable).fileName())
            return true;
        QThread::msleep(10);
    }
    return false;
}

// How a child ended: the signal that ended it, 0 for a normal exit, -1 when still running, -2
// when it was waited for already.
int endingSignal(pid_t pid, int waitMs, int *exitCode = nullptr)
{
    QDeadlineTimer deadline(waitMs);
    do {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done < 0)
            return -2;
        if (done == pid) {
            if (exitCode)
                *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        QThread::msleep(10);
    } while (!deadline.hasExpired());
    return -1;
}

void stop(pid_t pid)
{
    if (pid > 0 && endingSignal(pid, 0) == -1) {
        ::kill(pid, SIGKILL);
        endingSignal(pid, 5000);
    }
}

QList<qint64> sorted(QList<qint64> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestProcesses : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void foundByTheFullNameOfTheExecutable();
    void quitSignalsExactlyThoseOfTheUser();
    void zombieDoesNotCount();
    void replacedExecutableStillCounts();
    void neverSignalsItself();

private:
    // A copy of sleep named name in the test's folder (or in a sub-folder), runnable by anyone.
    QString sleeper(const QString &name, const QString &folder = {});
    pid_t startSleeper(const QString &path, bool otherUser = false);

    QTemporaryDir m_dir;
    QString m_sleep;
    QList<pid_t> m_children;
};

void TestProcesses::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Another user must be able to run what lies here.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                    | QFile::ExeGroup));
    m_sleep = QStandardPaths::findExecutable(u"sleep"_s);
    QVERIFY(!m_sleep.isEmpty());
}

void TestProcesses::cleanup()
{
    for (pid_t pid : std::as_const(m_children))
        stop(pid);
    m_children.clear();
}

QString TestProcesses::sleeper(const QString &name, const QString &folder)
{
    const QString dir = folder.isEmpty() ? m_dir.path() : m_dir.path() + u'/' + folder;
    if (!folder.isEmpty()) {
        QDir().mkpath(dir);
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

pid_t TestProcesses::startSleeper(const QString &path, bool otherUser)
{
    const QStringList command = otherUser ? QStringList{u"/usr/bin/setpriv"_s, u"--reuid=65534"_s,
                                                       u"--regid=65534"_s, u"--clear-groups"_s, path, u"60"_s}
                                          : QStringList{path, u"60"_s};
    const pid_t pid = spawn(command);
    if (pid > 0) {
        m_children.append(pid);
        if (!waitForExe(pid, path))
            return -1;
    }
    return pid;
}

void TestProcesses::foundByTheFullNameOfTheExecutable()
{
    const QString name = uniqueName();
    QCOMPARE(name.size(), 16);
    const pid_t a = startSleeper(sleeper(name));
    const pid_t b = startSleeper(sleeper(name));
    QVERIFY(a > 0 && b > 0);
    // The kernel's command name is cut short: it cannot be what the search reads.
    QCOMPARE(procText(a, "comm").trimmed(), name.left(15));

    QCOMPARE(sorted(platform::findProcesses(name)), sorted({a, b}));
    QCOMPARE(sorted(platform::findProcesses(name.toUpper())), sorted({a, b}));
    QVERIFY(platform::findProcesses(name.left(15)).isEmpty());
    QVERIFY(platform::findProcesses(name + u'x').isEmpty());
    QVERIFY(platform::findProcesses(QString()).isEmpty());
}

void TestProcesses::quitSignalsExactlyThoseOfTheUser()
{
    const QString name = uniqueName();
    const QString otherName = name.left(15) + u'_';
    const pid_t mine = startSleeper(sleeper(name));
    const pid_t mineToo = startSleeper(sleeper(name, u"elsewhere"_s));
    const pid_t otherProgram = startSleeper(sleeper(otherName));
    QVERIFY(mine > 0 && mineToo > 0 && otherProgram > 0);
    pid_t otherUser = -1;
    const bool asRoot = getuid() == 0 && QFile::exists(u"/usr/bin/setpriv"_s);
    if (asRoot) {
        otherUser = startSleeper(sleeper(name), true);
        QVERIFY(otherUser > 0);
        QVERIFY(procText(otherUser, "status").contains(u"Uid:\t65534"_s));
    }

    QCOMPARE(sorted(platform::findProcesses(name)), sorted({mine, mineToo}));
    platform::terminateProcesses(name);

    QCOMPARE(endingSignal(mine, 5000), SIGTERM);
    QCOMPARE(endingSignal(mineToo, 5000), SIGTERM);
    QCOMPARE(endingSignal(otherProgram, 300), -1);
    if (asRoot)
        QCOMPARE(endingSignal(otherUser, 0), -1);
    else
        QSKIP("not root: no process of another user to leave alone");
}

void TestProcesses::zombieDoesNotCount()
{
    const QString name = uniqueName();
    // Ends at once and stays a zombie until it is waited for.
    const pid_t pid = spawn({sleeper(name), u"0"_s});
    QVERIFY(pid > 0);
    m_children.append(pid);
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(pid), 'Z', 5000);

    QVERIFY(platform::findProcesses(name).isEmpty());
    platform::terminateProcesses(name);
    int code = -1;
    QCOMPARE(endingSignal(pid, 1000, &code), 0);
    QCOMPARE(code, 0);
}

void TestProcesses::replacedExecutableStillCounts()
{
    // A magnifier updated while it runs still runs under its name.
    const QString name = uniqueName();
    const QString path = sleeper(name);
    const pid_t pid = startSleeper(path);
    QVERIFY(pid > 0);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid)).endsWith(u" (deleted)"_s));

    QCOMPARE(platform::findProcesses(name), QList<qint64>{pid});
}

void TestProcesses::neverSignalsItself()
{
    // A copy of this test under a new name asks every process of its own name to quit: the
    // sleeper of that name ends, the copy does not.
    const QString name = uniqueName();
    const QString self = m_dir.path() + u'/' + name;
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));
    QVERIFY(QFile::setPermissions(self, QFile::ReadOwner | QFile::ExeOwner));
    const pid_t sibling = startSleeper(sleeper(name, u"sibling"_s));
    QVERIFY(sibling > 0);

    const pid_t helper = spawn({self, QString::fromLatin1(HelperFlag)});
    QVERIFY(helper > 0);
    m_children.append(helper);
    int code = -1;
    QCOMPARE(endingSignal(helper, 10000, &code), 0);
    QCOMPARE(code, 0);
    QCOMPARE(endingSignal(sibling, 5000), SIGTERM);
}

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], HelperFlag) == 0) {
        const QString own = QFileInfo(QFile::decodeName(argv[0])).fileName();
        if (platform::findProcesses(own).contains(qint64(getpid())))
            return 3;
        platform::terminateProcesses(own);
        // Time for a stray signal to arrive.
        QThread::msleep(300);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processes.moc"
