#include "gui/platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The one-copy rule over a real socket in a private folder: hand-over, a socket left by a crash,
// and messages that must not bring the program forward.

namespace {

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
    const bool sent = ::sendto(fd, bytes.constData(), size_t(bytes.size()), 0,
                               reinterpret_cast<const sockaddr *>(&address), sizeof address) == bytes.size();
    ::close(fd);
    return sent;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCopyHandsOverAndTheFirstComesForward()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"app.socket"_s);
        platform::SingleInstance first(path);
        QSignalSpy forward(&first, &platform::SingleInstance::activationRequested);
        QVERIFY(first.claim());
        // Only the user may reach it.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                                   | QFile::WriteOther), QFile::Permissions());

        platform::SingleInstance second(path);
        QVERIFY(!second.claim());
        QVERIFY(forward.wait(2000));
        QCOMPARE(forward.count(), 1);
    }

    void endingRemovesTheSocket()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"app.socket"_s);
        {
            platform::SingleInstance first(path);
            QVERIFY(first.claim());
        }
        QVERIFY(!QFileInfo::exists(path));
        platform::SingleInstance next(path);
        QVERIFY(next.claim());
    }

    void socketLeftByACrashIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"app.socket"_s);
        // Bound, then closed without removing the file: what a killed copy leaves.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = addressOf(path);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        platform::SingleInstance start(path);
        QSignalSpy forward(&start, &platform::SingleInstance::activationRequested);
        QVERIFY(start.claim());
        QVERIFY(sendDatagram(path, "activate\n"));
        QVERIFY(forward.wait(2000));
    }

    void onlyTheWholeRequestCounts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"app.socket"_s);
        platform::SingleInstance first(path);
        QSignalSpy forward(&first, &platform::SingleInstance::activationRequested);
        QVERIFY(first.claim());
        for (const QByteArray &bytes : {QByteArray("activate"), QByteArray("activate\nactivate\n"),
                                        QByteArray("ACTIVATE\n"), QByteArray(1000, 'a'), QByteArray()})
            QVERIFY(sendDatagram(path, bytes));
        QTest::qWait(200);
        QCOMPARE(forward.count(), 0);
        // It still answers afterwards.
        QVERIFY(sendDatagram(path, "activate\n"));
        QVERIFY(forward.wait(2000));
    }

    void noPathMeansNoCheck()
    {
        platform::SingleInstance anywhere{QString()};
        QVERIFY(anywhere.claim());
        platform::SingleInstance tooLong(u"/tmp/"_s + QString(200, u'x'));
        QVERIFY(tooLong.claim());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
