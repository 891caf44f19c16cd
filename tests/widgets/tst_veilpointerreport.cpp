// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/veil/WinTransp.h"
#include "shared/PointerMessage.h"
#include "shared/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using shared::PointerMessage;
using veiltest::hover;

// The program as a whole tells a listening loupe where the pointer is over the veil: a socket
// of the test's own stands in for the loupe, in the sandbox's private runtime folder.

namespace {

WinTransp &veil() { return veiltest::veil(); }

} // namespace

class TestVeilPointerReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void positionsOnTheDesktopThenAway();

private:
    // The next datagram, parsed; none when nothing came within a while or it was no message.
    std::optional<PointerMessage> next();

    int m_fd = -1;
    QByteArray m_path;
};

void TestVeilPointerReport::init()
{
    const shared::RuntimeFolder folder = shared::privateRuntimeFolder();
    QVERIFY2(!folder.path.isEmpty(), qPrintable(folder.problem));
    m_path = QFile::encodeName(QDir(folder.path).filePath(shared::pointerSocketName()));
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
    QCOMPARE(::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);

    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
}

void TestVeilPointerReport::cleanup()
{
    if (veiltest::hasVeil())
        veiltest::resetWindows();
    ::close(m_fd);
    ::unlink(m_path.constData());
}

std::optional<PointerMessage> TestVeilPointerReport::next()
{
    pollfd waiting{m_fd, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1)
        return std::nullopt;
    char data[256];
    const ssize_t n = ::recv(m_fd, data, sizeof(data), 0);
    return n < 0 ? std::nullopt : shared::parsePointerMessage(QByteArrayView(data, n));
}

void TestVeilPointerReport::positionsOnTheDesktopThenAway()
{
    // The veil's own position on the desktop is added: the loupe knows nothing of the veil.
    const QPoint origin = veil().mapToGlobal(QPoint(0, 0));
    QVERIFY(origin != QPoint(0, 0));
    hover(QPoint(10, 20));
    QCOMPARE(next(), PointerMessage::at(origin + QPoint(10, 20)));
    hover(QPoint(11, 20));
    QCOMPARE(next(), PointerMessage::at(origin + QPoint(11, 20)));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&veil(), &leave);
    QCOMPARE(next(), PointerMessage::away());

    hover(QPoint(30, 40));
    QCOMPARE(next(), PointerMessage::at(origin + QPoint(30, 40)));
    veil().hide();
    QCOMPARE(next(), PointerMessage::away());

    // The program ending while the pointer is over the veil says so too.
    veil().show();
    hover(QPoint(5, 6));
    QCOMPARE(next(), PointerMessage::at(origin + QPoint(5, 6)));
    veiltest::resetWindows();
    QCOMPARE(next(), PointerMessage::away());
}

VEIL_TEST_MAIN(TestVeilPointerReport)
#include "tst_veilpointerreport.moc"
