// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/platform/x11/ProcessWindows.h"
#include "shared/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QWidget>

#include <unistd.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

// Which processes show a window, on a real X server without a window manager: the root's
// children, or the list of clients a window manager keeps on the root, which the test writes.
class TestProcessWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void shownWindowOfProcesses_data();
    void shownWindowOfProcesses();

private:
    void setClientList(const QList<xcb_window_t> &windows);
};

namespace {

xcb_window_t rootWindow() { return xcb_setup_roots_iterator(xcb_get_setup(shared::x11::connection())).data->root; }

} // namespace

void TestProcessWindows::initTestCase() { QCOMPARE(QGuiApplication::platformName(), u"xcb"_s); }

void TestProcessWindows::cleanup()
{
    xcb_connection_t *c = shared::x11::connection();
    xcb_delete_property(c, rootWindow(), shared::x11::atom(c, "_NET_CLIENT_LIST"));
    xcb_flush(c);
}

void TestProcessWindows::setClientList(const QList<xcb_window_t> &windows)
{
    xcb_connection_t *c = shared::x11::connection();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, rootWindow(), shared::x11::atom(c, "_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, uint32_t(windows.size()), windows.constData());
    xcb_flush(c);
}

void TestProcessWindows::shownWindowOfProcesses_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("asked");      // the processes asked about: this one, another, both
    QTest::addColumn<QString>("clientList"); // none, empty, or the window alone
    QTest::addColumn<bool>("found");

    // clang-format off
    QTest::newRow("shown by this process") << true << u"this"_s << u"none"_s << true;
    QTest::newRow("shown, among others asked about") << true << u"both"_s << u"none"_s << true;
    QTest::newRow("shown by another process") << true << u"other"_s << u"none"_s << false;
    QTest::newRow("no process asked about") << true << u""_s << u"none"_s << false;
    QTest::newRow("never shown") << false << u"this"_s << u"none"_s << false;
    QTest::newRow("a window manager's list without it") << true << u"this"_s << u"empty"_s << false;
    QTest::newRow("a window manager's list with it") << true << u"this"_s << u"window"_s << true;
    // clang-format on
}

void TestProcessWindows::shownWindowOfProcesses()
{
    QFETCH(bool, shown);
    QFETCH(QString, asked);
    QFETCH(QString, clientList);
    QFETCH(bool, found);
    QWidget window;
    window.resize(120, 80);
    window.winId();
    if (shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    if (clientList == u"empty"_s)
        setClientList({});
    else if (clientList == u"window"_s)
        setClientList({xcb_window_t(window.winId())});
    // A number no process of this server has.
    const qint64 other = qint64(::getpid()) + 1;
    QList<qint64> processes;
    if (asked == u"this"_s || asked == u"both"_s)
        processes.append(::getpid());
    if (asked == u"other"_s || asked == u"both"_s)
        processes.prepend(other);

    QCOMPARE(platform::x11::processWindowShown(processes), std::optional<bool>(found));

    // Hidden again, it is no longer shown.
    window.hide();
    QTRY_COMPARE(platform::x11::processWindowShown(processes), std::optional<bool>(false));
}

VEIL_TEST_MAIN(TestProcessWindows)
#include "tst_processwindows.moc"
