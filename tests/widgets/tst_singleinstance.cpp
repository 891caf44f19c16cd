// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/RuntimeFolder.h"
#include "gui/platform/services/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <future>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::InstanceClaim;
using platform::SingleInstance;
using Outcome = InstanceClaim::Outcome;

// The one-copy rule over real sockets and locks in a private folder: hand-over, a copy that does
// not answer, what a crash leaves, messages that must not bring the program forward, and the
// choice of the folder itself.

Q_DECLARE_METATYPE(InstanceClaim::Outcome)

namespace {

// Short, so that a copy that does not answer costs the tests little.
constexpr std::chrono::milliseconds Wait{300};
// Used as both the uid and the gid of "another user": the owner given to folders in runtimeFolder
// and the credentials forged in anotherUsersRequestIsDropped, both of which run only as root.
constexpr uid_t Nobody = 65534;

// The encoded path is copied into sun_path with the rest of the value-initialised address left
// zero, so the name stays NUL-terminated whenever it is shorter than sun_path.
sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

// Sends bytes as one datagram, as another program could.
bool sendDatagram(const QString &path, const QByteArray &bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    // sendto returns -1 on failure and may send fewer bytes, so only a count equal to the full
    // size counts as sent; the datagram either arrives whole or not at all.
    const bool sent = ::sendto(fd, bytes.constData(), size_t(bytes.size()), 0,
                               reinterpret_cast<const sockaddr *>(&address), sizeof address)
                      == bytes.size();
    ::close(fd);
    return sent;
}

// A claim made on another thread while this one runs the event loop, as a second process would
// while the first one runs.
InstanceClaim claimElsewhere(SingleInstance &copy)
{
    // The claim runs on a second thread because a hand-over needs the first copy to read its
    // socket in this thread's event loop; calling claim() here would block that loop, which is
    // exactly what copyThatDoesNotAnswerIsNamed does on purpose.
    auto result = std::async(std::launch::async, [&copy] { return copy.claim(); });
    QElapsedTimer timer;
    timer.start();
    // Polls the future without blocking and pumps events in 10 ms slices; after 10 s the loop
    // stops pumping and get() then simply waits for the claim to finish.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// lstat reads the path itself, not what a link points to; the mask keeps permission and
// setuid/setgid/sticky bits, and a path that cannot be stat'ed reads as 0.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// True only when the path still names the same inode on the same device as the earlier stat, so a
// removed file or a new bind under the same name both give false.
bool sameFile(const QString &path, const struct stat &before)
{
    struct stat now {};
    return ::lstat(QFile::encodeName(path).constData(), &now) == 0 && now.st_ino == before.st_ino
           && now.st_dev == before.st_dev;
}

// A process that holds the rule the way a copy stopped before its event loop does: lock taken,
// its pid written, socket bound, nothing ever read. Ends on SIGKILL.
pid_t startSilentHolder(const QString &folder)
{
    // The same two names the other tests expect in the folder, so that to SingleInstance this
    // process looks like a running copy.
    const QByteArray lock = QFile::encodeName(folder + u"/veilometer.lock"_s);
    const sockaddr_un address = addressOf(folder + u"/veilometer.socket"_s);
    // The pipe lets the parent wait until the child has taken the lock and bound the socket, so
    // the claim that follows never races the child's setup.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
        const int sock = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        char text[32];
        const int size = std::snprintf(text, sizeof text, "%ld\n", long(::getpid()));
        // Each step runs only if the one before succeeded: lock held, pid text written at offset
        // 0, socket bound. The socket is never read, so datagrams sent to it queue up unanswered.
        const bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::pwrite(fd, text, size_t(size), 0) == size
                        && ::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        // 'y' or 'n' reports the setup to the parent; either way the child then waits until it is
        // killed.
        const char byte = ok ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        // The child never leaves this loop, so it never returns into the test's code; only a
        // signal such as the SIGKILL the parent sends ends it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Closing the write end in the parent first means a child that dies before writing yields
    // end-of-file here instead of a block, and that counts as failure.
    const bool ok = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
    // A failed child is killed and reaped so that neither it nor its lock outlives the test; when
    // fork itself failed, pid is -1 and is returned as it is.
    if (!ok && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function: every test gets a new, empty folder, and replacing m_dir
    // deletes the previous one. Group and other bits are taken off so the folder is private to the
    // user.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondCopyHandsOverAndTheFirstComesForward()
    {
        SingleInstance first(m_dir->path(), Wait);
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        const InstanceClaim claimed = first.claim();
        // Nothing else holds this folder, so the first claim has to run, with no problem reported.
        QCOMPARE(claimed.outcome, Outcome::Runs);
        QVERIFY(claimed.problem.isEmpty());
        // Only the user may reach it.
        QCOMPARE(modeOf(first.socketPath()) & 077, mode_t(0));
        QCOMPARE(modeOf(first.lockPath()) & 077, mode_t(0));

        // A 5 s wait gives the first copy, whose event loop claimElsewhere keeps pumping, ample
        // time to answer.
        SingleInstance second(m_dir->path(), std::chrono::seconds(5));
        QCOMPARE(claimElsewhere(second).outcome, Outcome::HandedOver);
        // The hand-over sends a single request, so exactly one activation reaches the first copy.
        QCOMPARE(forward.count(), 1);
    }

    // The first copy's thread never returns to its event loop here: it is as stuck as a copy
    // blocked before its windows show.
    void copyThatDoesNotAnswerIsNamed()
    {
        SingleInstance first(m_dir->path(), Wait);
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim().outcome, Outcome::Runs);

        SingleInstance second(m_dir->path(), Wait);
        QElapsedTimer timer;
        timer.start();
        // Called on this thread, the claim blocks the loop the first copy needs to read its
        // socket, so the second copy waits out its full timeout and then reports the pid it found,
        // which is this process's own.
        const InstanceClaim claimed = second.claim();
        QCOMPARE(claimed.outcome, Outcome::NoAnswer);
        QCOMPARE(claimed.runningPid, qint64(::getpid()));
        QVERIFY(timer.elapsed() >= Wait.count());

        // Once it runs again it takes the request that was left and answers the next start.
        QVERIFY(forward.wait(2000));
        SingleInstance third(m_dir->path(), std::chrono::seconds(5));
        QCOMPARE(claimElsewhere(third).outcome, Outcome::HandedOver);
    }

    void stoppedProcessIsNamedAndTakenOverWhenGone()
    {
        const pid_t holder = startSilentHolder(m_dir->path());
        QVERIFY(holder > 0);
        // The guard kills and reaps the holder if a failed check below returns early.
        auto reap = qScopeGuard([holder] {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        });

        SingleInstance second(m_dir->path(), Wait);
        const InstanceClaim claimed = second.claim();
        QCOMPARE(claimed.outcome, Outcome::NoAnswer);
        // The pid comes from what the holder wrote into the lock file.
        QCOMPARE(claimed.runningPid, qint64(holder));

        // Killed, it leaves its socket behind; its lock goes with it.
        reap.dismiss();
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        SingleInstance next(m_dir->path(), Wait);
        QSignalSpy forward(&next, &SingleInstance::activationRequested);
        // The kernel releases the lock when its holder dies, so this claim runs despite the stale
        // socket file; the datagram reaching it shows it took the path over.
        QCOMPARE(next.claim().outcome, Outcome::Runs);
        QVERIFY(sendDatagram(next.socketPath(), "activate\n"));
        QVERIFY(forward.wait(2000));
    }

    void socketSurvivesACopyThatLost_data()
    {
        QTest::addColumn<bool>("answering");
        // clang-format off
        QTest::newRow("handed over") << true;
        QTest::newRow("no answer") << false;
        // clang-format on
    }

    // Whether the second copy is answered or gives up, ending it must leave the first copy's
    // socket file in place, as the same inode, still answering.
    void socketSurvivesACopyThatLost()
    {
        QFETCH(bool, answering);
        SingleInstance first(m_dir->path(), Wait);
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim().outcome, Outcome::Runs);
        struct stat bound {};
        QCOMPARE(::lstat(QFile::encodeName(first.socketPath()).constData(), &bound), 0);
        {
            // An answered row needs a long wait and claimElsewhere so the first copy can reply; a
            // silent row claims on this thread with the short wait.
            SingleInstance second(m_dir->path(), answering ? std::chrono::milliseconds(5000) : Wait);
            QCOMPARE(answering ? claimElsewhere(second).outcome : second.claim().outcome,
                     answering ? Outcome::HandedOver : Outcome::NoAnswer);
        }
        QVERIFY(sameFile(first.socketPath(), bound));
        // Drops the activation the hand-over row already caused, so the wait below sees only the
        // new datagram.
        forward.clear();
        QVERIFY(sendDatagram(first.socketPath(), "activate\n"));
        QVERIFY(forward.wait(2000));
    }

    void endingRemovesOnlyItsOwnSocket()
    {
        {
            SingleInstance first(m_dir->path(), Wait);
            QCOMPARE(first.claim().outcome, Outcome::Runs);
        }
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"veilometer.socket"_s)));
        // The socket file is removed at the end, but the lock file stays behind.
        QVERIFY(QFileInfo::exists(m_dir->filePath(u"veilometer.lock"_s)));

        // Something else took the path meanwhile (by hand, or a copy of another version): it stays.
        auto next = std::make_unique<SingleInstance>(m_dir->path(), Wait);
        QCOMPARE(next->claim().outcome, Outcome::Runs);
        const QString path = next->socketPath();
        // Removing the file and binding again under the same name gives a new inode, which next
        // must recognise as not its own and leave alone.
        QVERIFY(QFile::remove(path));
        const int other = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = addressOf(path);
        QCOMPARE(::bind(other, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        struct stat theirs {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &theirs), 0);
        // Destroys next while the other socket is still bound to the path.
        next.reset();
        QVERIFY(sameFile(path, theirs));
        ::close(other);
    }

    // No lock is held, only a socket file nobody listens on, so the claim must run and bind the
    // path itself.
    void socketLeftByACrashIsTakenOver()
    {
        const QString path = m_dir->filePath(u"veilometer.socket"_s);
        // Bound, then closed without removing the file: what a killed copy leaves.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = addressOf(path);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        SingleInstance start(m_dir->path(), Wait);
        QSignalSpy forward(&start, &SingleInstance::activationRequested);
        QCOMPARE(start.claim().outcome, Outcome::Runs);
        QVERIFY(sendDatagram(path, "activate\n"));
        QVERIFY(forward.wait(2000));
    }

    void onlyTheWholeRequestCounts()
    {
        SingleInstance first(m_dir->path(), Wait);
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim().outcome, Outcome::Runs);
        // Only "activate\n" alone in one datagram counts: no newline, two requests at once,
        // another case, 1000 bytes and an empty datagram are each ignored.
        for (const QByteArray &bytes : {QByteArray("activate"), QByteArray("activate\nactivate\n"),
                                        QByteArray("ACTIVATE\n"), QByteArray(1000, 'a'), QByteArray()})
            QVERIFY(sendDatagram(first.socketPath(), bytes));
        // Gives the loop time to read all five datagrams before checking that none activated.
        QTest::qWait(200);
        QCOMPARE(forward.count(), 0);
        // It still answers afterwards.
        QVERIFY(sendDatagram(first.socketPath(), "activate\n"));
        QVERIFY(forward.wait(2000));
    }

    // The socket's mode keeps other users out; this is the check behind it.
    void anotherUsersRequestIsDropped()
    {
        // The kernel accepts SCM_CREDENTIALS naming a uid other than the sender's only from a
        // privileged process, so the test needs root.
        if (::geteuid() != 0)
            QSKIP("only root may send as another user");
        SingleInstance first(m_dir->path(), Wait);
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim().outcome, Outcome::Runs);

        const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = addressOf(first.socketPath());
        char request[] = "activate\n";
        iovec part{request, sizeof request - 1};
        // CMSG_SPACE sizes room for one ucred; alignas keeps CMSG_FIRSTHDR and CMSG_DATA pointing
        // at properly aligned memory.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
        msghdr message{};
        message.msg_name = &address;
        message.msg_namelen = sizeof address;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_CREDENTIALS;
        header->cmsg_len = CMSG_LEN(sizeof(ucred));
        // The pid must be the sender's real one; uid and gid claim Nobody, which the receiver then
        // sees as the sender.
        const ucred someoneElse{::getpid(), Nobody, Nobody};
        std::memcpy(CMSG_DATA(header), &someoneElse, sizeof someoneElse);
        // The send itself succeeds; any drop has to come from the receiving copy.
        QCOMPARE(::sendmsg(fd, &message, 0), ssize_t(part.iov_len));
        ::close(fd);
        QTest::qWait(200);
        QCOMPARE(forward.count(), 0);
    }

    void runsWithoutTheCheckWhenItCannotBeKept_data()
    {
        QTest::addColumn<QString>("setup");
        // clang-format off
        QTest::newRow("no folder") << u"no folder"_s;
        QTest::newRow("folder missing") << u"folder missing"_s;
        QTest::newRow("socket path too long") << u"socket path too long"_s;
        QTest::newRow("lock is a link") << u"lock is a link"_s;
        QTest::newRow("lock is a pipe") << u"lock is a pipe"_s;
        // clang-format on
    }

    // Each row makes the folder unusable in one way; the claim must still let the program run and
    // give a one-line reason.
    void runsWithoutTheCheckWhenItCannotBeKept()
    {
        QFETCH(QString, setup);
        QString folder = m_dir->path();
        if (setup == u"no folder")
            folder.clear();
        else if (setup == u"folder missing")
            folder = m_dir->filePath(u"missing"_s);
        else if (setup == u"socket path too long")
            folder = m_dir->filePath(QString(120, u'x'));
        else if (setup == u"lock is a link")
            QVERIFY(QFile::link(m_dir->filePath(u"elsewhere"_s), m_dir->filePath(u"veilometer.lock"_s)));
        else if (setup == u"lock is a pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(u"veilometer.lock"_s)).constData(), 0600), 0);
        // The folder is created so that only the path's length, not a missing folder, is what
        // fails in this row.
        if (setup == u"socket path too long")
            QVERIFY(QDir().mkpath(folder));

        SingleInstance copy(folder, Wait);
        const InstanceClaim claimed = copy.claim();
        QCOMPARE(claimed.outcome, Outcome::Runs);
        QVERIFY(!claimed.problem.isEmpty());
        QVERIFY(!claimed.problem.contains(u'\n'));
        // Opening the lock through the link would have created "elsewhere"; its absence shows the
        // link was not followed.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"elsewhere"_s)));
    }

    void runtimeFolder_data()
    {
        QTest::addColumn<QString>("xdg");    // how $XDG_RUNTIME_DIR is
        QTest::addColumn<QString>("own");    // how <temp>/veilometer-<uid> is before
        QTest::addColumn<QString>("chosen"); // "xdg", "own" or "none"

        // clang-format off
        QTest::newRow("session folder") << u"private"_s << u"missing"_s << u"xdg"_s;
        QTest::newRow("unset") << u"unset"_s << u"missing"_s << u"own"_s;
        QTest::newRow("relative") << u"relative"_s << u"missing"_s << u"own"_s;
        QTest::newRow("session folder open to others") << u"mode 0755"_s << u"missing"_s << u"own"_s;
        QTest::newRow("session folder is a link") << u"link"_s << u"missing"_s << u"own"_s;
        QTest::newRow("session folder of another user") << u"other user"_s << u"missing"_s << u"own"_s;
        QTest::newRow("own folder from before") << u"unset"_s << u"private"_s << u"own"_s;
        QTest::newRow("own folder left open is made private") << u"unset"_s << u"mode 0777"_s << u"own"_s;
        QTest::newRow("own name is a link") << u"unset"_s << u"link"_s << u"none"_s;
        QTest::newRow("own name is a file") << u"unset"_s << u"file"_s << u"none"_s;
        QTest::newRow("own name taken by another user") << u"unset"_s << u"other user"_s << u"none"_s;
        QTest::newRow("no temporary folder") << u"unset"_s << u"no temp"_s << u"none"_s;
        // clang-format on
    }

    // Rows expect the session folder only when it is absolute, a real folder, owned by the user
    // and mode 0700; otherwise <temp>/veilometer-<uid>, which is reused, created or narrowed to
    // 0700, and refused when it is a link, a file, another user's, or its temporary folder is
    // missing.
    void runtimeFolder()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, own);
        QFETCH(QString, chosen);
        if ((xdg == u"other user" || own == u"other user") && ::geteuid() != 0)
            QSKIP("a folder of another user can be made only by root");

        // What links point to: a private folder, so that only the link is wrong, and one open to
        // all, which must stay as it is.
        const QString privateTarget = m_dir->filePath(u"private"_s);
        const QString openTarget = m_dir->filePath(u"open"_s);
        // mkdir's mode is reduced by the umask, so chmod sets 0755 exactly afterwards.
        QCOMPARE(::mkdir(QFile::encodeName(privateTarget).constData(), 0700), 0);
        QCOMPARE(::mkdir(QFile::encodeName(openTarget).constData(), 0700), 0);
        QCOMPARE(::chmod(QFile::encodeName(openTarget).constData(), 0755), 0);
        // Makes path as kind says; false on failure.
        const auto make = [&](const QString &path, const QString &kind, mode_t mode, const QString &target) {
            const QByteArray name = QFile::encodeName(path);
            if (kind == u"link")
                return QFile::link(target, path);
            if (kind == u"file")
                return QFile(path).open(QIODevice::WriteOnly);
            if (::mkdir(name.constData(), 0700) != 0)
                return false;
            if (kind == u"other user" && ::chown(name.constData(), Nobody, Nobody) != 0)
                return false;
            return ::chmod(name.constData(), kind.startsWith(u"mode") ? mode : 0700) == 0;
        };

        QString xdgValue;
        if (xdg == u"relative")
            xdgValue = u"run/user"_s;
        else if (xdg != u"unset") {
            xdgValue = m_dir->filePath(u"xdg"_s);
            // A session-folder link points at the private target, so the link itself is the only
            // thing wrong.
            QVERIFY(make(xdgValue, xdg, 0755, privateTarget));
        }
        QString temp = m_dir->filePath(u"tmp"_s);
        if (own == u"no temp")
            temp = m_dir->filePath(u"no such folder"_s);
        else
            QVERIFY(QDir().mkdir(temp));
        const QString ownPath = temp + u"/veilometer-"_s + QString::number(::getuid());
        if (own != u"missing" && own != u"no temp")
            QVERIFY(make(ownPath, own, 0777, openTarget));

        const platform::RuntimeFolder folder = platform::privateRuntimeFolder(xdgValue, temp);
        if (chosen == u"none") {
            QVERIFY(folder.path.isEmpty());
            QVERIFY(!folder.problem.isEmpty());
            QVERIFY(!folder.problem.contains(u'\n'));
            // Nothing was done to what stands there.
            QCOMPARE(modeOf(openTarget), mode_t(0755));
            return;
        }
        QVERIFY2(folder.problem.isEmpty(), qPrintable(folder.problem));
        QCOMPARE(folder.path, chosen == u"xdg" ? xdgValue : ownPath);
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(folder.path).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::getuid());
        // For "mode 0777" this shows the old folder was narrowed to 0700 rather than refused.
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
        if (xdg == u"mode 0755")
            QCOMPARE(modeOf(xdgValue), mode_t(0755)); // the session's folder is not ours to change
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

int main(int argc, char **argv)
{
    // A core application is enough: the tests need only an event loop for the socket notifier and
    // the signal spies' waits.
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
