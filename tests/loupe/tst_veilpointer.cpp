// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program telling the loupe where the pointer is over the veil, over the real socket in a
// private folder: what the loupe's pointer then is, what it ignores, and who keeps the socket.

#include "gui/platform/services/PointerSender.h"
#include "window/VeilPointerListener.h"
#include "window/VeilPointerSource.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace loupe;
using platform::PointerSender;

namespace {

// What the X server would say: the pointer somewhere else entirely.
class XPointer final : public ScreenSource {
public:
    QPoint pointer() const override { return Logical; }
    QPoint devicePointer() const override { return Device; }
    void movePointer(QPoint delta) override { moved += delta; }
    std::optional<ScreenInfo> screenAt(QPoint) const override { return ScreenInfo{{0, 0, 800, 600}, 1, 60}; }
    QImage grab(const QRect &, const ScreenInfo &) override { return {}; }

    static constexpr QPoint Logical{5, 6};
    static constexpr QPoint Device{10, 12};
    QPoint moved;
};

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

// A datagram from a socket of the test's own, not through the program's sender.
void sendRaw(const QString &path, const QByteArray &datagram)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    ::sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<const sockaddr *>(&address),
             sizeof(address));
    ::close(fd);
}

// The file a killed loupe leaves: bound once, its socket gone.
void leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class TestVeilPointer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void followsTheVeilWhileOverIt();
    void garbageChangesNothing_data();
    void garbageChangesNothing();
    void oldReportsExpire();
    void deadLoupesSocketTakenOver();
    void liveLoupeKeepsItsSocket();
    void somethingElseAtThePathStays();
    void otherUsersIgnored();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestVeilPointer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestVeilPointer::followsTheVeilWhileOverIt()
{
    XPointer x;
    VeilPointerListener listener(m_dir->path());
    QVERIFY(listener.listening());
    VeilPointerSource source(x, listener);
    QSignalSpy reports(&listener, &VeilPointerListener::reported);
    {
        PointerSender sender(m_dir->path());
        QCOMPARE(sender.socketPath(), listener.socketPath());
        QCOMPARE(source.devicePointer(), XPointer::Device);

        sender.pointerAt({321, 123});
        QVERIFY(reports.wait());
        QCOMPARE(source.devicePointer(), QPoint(321, 123));
        // One logical pixel per device pixel on the offscreen screen.
        QCOMPARE(source.pointer(), QPoint(321, 123));
        // Moving by keys still warps the real pointer.
        source.movePointer({1, 0});
        QCOMPARE(x.moved, QPoint(1, 0));

        sender.pointerAway();
        QVERIFY(reports.wait());
        QCOMPARE(source.devicePointer(), XPointer::Device);
        QCOMPARE(source.pointer(), XPointer::Logical);

        sender.pointerAt({40, 50});
        QVERIFY(reports.wait());
        QCOMPARE(source.devicePointer(), QPoint(40, 50));
    }
    // The program ending says the pointer is gone.
    QVERIFY(reports.wait());
    QCOMPARE(source.devicePointer(), XPointer::Device);
}

void TestVeilPointer::garbageChangesNothing_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // clang-format off
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("newer version") << QByteArray("veilometer-pointer 2 away");
    QTest::newRow("away with a newline") << QByteArray("veilometer-pointer 1 away\n");
    QTest::newRow("out of range") << QByteArray("veilometer-pointer 1 at 40000 1");
    QTest::newRow("longer than any message") << QByteArray("veilometer-pointer 1 away ") + QByteArray(4000, ' ');
    QTest::newRow("binary") << QByteArray("\xff\x00\x01veilometer-pointer 1 away", 28);
    // clang-format on
}

void TestVeilPointer::garbageChangesNothing()
{
    QFETCH(QByteArray, datagram);
    XPointer x;
    VeilPointerListener listener(m_dir->path());
    VeilPointerSource source(x, listener);
    QSignalSpy reports(&listener, &VeilPointerListener::reported);
    PointerSender sender(m_dir->path());
    sender.pointerAt({7, 8});
    QVERIFY(reports.wait());

    sendRaw(listener.socketPath(), datagram);
    QTest::qWait(50);
    QCOMPARE(source.devicePointer(), QPoint(7, 8));
    // What follows is still heard, and the garbage was never taken for a message.
    sender.pointerAt({9, 10});
    QVERIFY(reports.wait());
    QCOMPARE(reports.count(), 2);
    QCOMPARE(source.devicePointer(), QPoint(9, 10));
}

void TestVeilPointer::oldReportsExpire()
{
    // A program killed while the pointer was over the veil never says "away".
    XPointer x;
    VeilPointerListener listener(m_dir->path(), std::chrono::milliseconds(200));
    VeilPointerSource source(x, listener);
    QSignalSpy reports(&listener, &VeilPointerListener::reported);
    sendRaw(listener.socketPath(), "veilometer-pointer 1 at 70 80");
    QVERIFY(reports.wait());
    QCOMPARE(source.devicePointer(), QPoint(70, 80));
    QTRY_COMPARE(source.devicePointer(), XPointer::Device);
}

void TestVeilPointer::deadLoupesSocketTakenOver()
{
    const QString path = m_dir->filePath(shared::pointerSocketName());
    leaveDeadSocket(path);
    QVERIFY(QFile::exists(path));
    {
        XPointer x;
        VeilPointerListener listener(m_dir->path());
        QVERIFY(listener.listening());
        VeilPointerSource source(x, listener);
        QSignalSpy reports(&listener, &VeilPointerListener::reported);
        PointerSender sender(m_dir->path());
        sender.pointerAt({1, 2});
        QVERIFY(reports.wait());
        QCOMPARE(source.devicePointer(), QPoint(1, 2));
    }
    QVERIFY(!QFile::exists(path));
}

void TestVeilPointer::liveLoupeKeepsItsSocket()
{
    XPointer x;
    const QString path = m_dir->filePath(shared::pointerSocketName());
    auto first = std::make_unique<VeilPointerListener>(m_dir->path());
    QVERIFY(first->listening());
    const ino_t served = inodeOf(path);
    {
        VeilPointerListener second(m_dir->path());
        QVERIFY(!second.listening());
        QCOMPARE(inodeOf(path), served);
    }
    // The second one going took nothing with it: the first still hears the program.
    QCOMPARE(inodeOf(path), served);
    VeilPointerSource source(x, *first);
    QSignalSpy reports(first.get(), &VeilPointerListener::reported);
    PointerSender sender(m_dir->path());
    sender.pointerAt({3, 4});
    QVERIFY(reports.wait());
    QCOMPARE(source.devicePointer(), QPoint(3, 4));

    // A loupe that took the name over since: the first one leaves its socket alone at the end.
    QVERIFY(QFile::remove(path));
    VeilPointerListener third(m_dir->path());
    QVERIFY(third.listening());
    const ino_t taken = inodeOf(path);
    first.reset();
    QCOMPARE(inodeOf(path), taken);
}

void TestVeilPointer::somethingElseAtThePathStays()
{
    const QString path = m_dir->filePath(shared::pointerSocketName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a socket");
    file.close();
    {
        VeilPointerListener listener(m_dir->path());
        QVERIFY(!listener.listening());
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a socket"));
}

void TestVeilPointer::otherUsersIgnored()
{
    if (::geteuid() != 0)
        QSKIP("needs root to send as another user");
    XPointer x;
    VeilPointerListener listener(m_dir->path());
    VeilPointerSource source(x, listener);
    QSignalSpy reports(&listener, &VeilPointerListener::reported);
    const sockaddr_un address = addressOf(listener.socketPath());
    const QByteArray datagram = shared::encodePointerMessage(shared::PointerMessage::at({66, 66}));

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Connected while still root (the folder is closed to others); the kernel takes the
        // credentials when the datagram is sent.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(2);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        ::_exit(::send(fd, datagram.constData(), size_t(datagram.size()), 0) == datagram.size() ? 0 : 4);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    PointerSender sender(m_dir->path());
    sender.pointerAt({5, 5});
    QVERIFY(reports.wait());
    QCOMPARE(reports.count(), 1);
    QCOMPARE(source.devicePointer(), QPoint(5, 5));
}

QTEST_MAIN(TestVeilPointer)
#include "tst_veilpointer.moc"
