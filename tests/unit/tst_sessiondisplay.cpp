// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/SessionDisplay.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Whether another process draws on this session's desktop, from what its environment names.

class TestSessionDisplay : public QObject {
    Q_OBJECT
private slots:
    void fromEnviron();
    void sameDesktop_data();
    void sameDesktop();
};

void TestSessionDisplay::fromEnviron()
{
    // Names that merely end or begin like the ones read are other variables; no NUL at the end.
    const QByteArray environment("MY_DISPLAY=:9\0DISPLAY=:1.0\0DISPLAYX=:8\0WAYLAND_DISPLAY=wayland-1\0"
                                 "XDG_RUNTIME_DIR=/run/user/1000\0=odd\0DISPLAY\0HOME=/h",
                                 116);
    // The explicit length of 116 is needed because the literal holds NUL bytes, and a plain char
    // pointer would stop at the first one. The count leaves out the literal's own terminator. The
    // test expects exact name matches: MY_DISPLAY or DISPLAYX would give :9 or :8 if a suffix or
    // prefix match were used. The later bare DISPLAY entry, which has no '=', must not replace
    // :1.0.
    const SessionDisplay session = SessionDisplay::fromEnviron(environment);
    QCOMPARE(session.display, u":1.0"_s);
    QCOMPARE(session.waylandDisplay, u"wayland-1"_s);
    QCOMPARE(session.runtimeDir, u"/run/user/1000"_s);

    // An empty view is not an error: all three fields simply come back empty.
    const SessionDisplay none = SessionDisplay::fromEnviron(QByteArrayView());
    QVERIFY(none.display.isEmpty() && none.waylandDisplay.isEmpty() && none.runtimeDir.isEmpty());
}

void TestSessionDisplay::sameDesktop_data()
{
    // Each side: DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR.
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<bool>("same");

    // Both sides of most Wayland rows share this runtime folder, so only the socket name or path
    // tells them apart.
    const QString run = u"/run/user/1000"_s;
    // clang-format off
    QTest::newRow("same X display") << QStringList{u":1"_s, {}, {}} << QStringList{u":1"_s, {}, {}} << true;
    // The screen after the dot is ignored, so :1 and :1.0 match, and the next row shows that
    // different screens of one display match too.
    QTest::newRow("screen 0 of it") << QStringList{u":1"_s, {}, {}} << QStringList{u":1.0"_s, {}, {}} << true;
    QTest::newRow("another screen of it") << QStringList{u":1.0"_s, {}, {}} << QStringList{u":1.1"_s, {}, {}} << true;
    QTest::newRow("unix: is local") << QStringList{u"unix:1"_s, {}, {}} << QStringList{u":1"_s, {}, {}} << true;
    // The display number is compared whole, so :1 is not a prefix match for :10.
    QTest::newRow("another X display") << QStringList{u":1"_s, {}, {}} << QStringList{u":10"_s, {}, {}} << false;
    // A host part makes the display remote, and it matches only the same host with the same
    // number, as the next row shows.
    QTest::newRow("over the network") << QStringList{u":1"_s, {}, {}} << QStringList{u"box:1"_s, {}, {}} << false;
    QTest::newRow("same remote display") << QStringList{u"box:1"_s, {}, {}} << QStringList{u"box:1.0"_s, {}, {}}
                                         << true;
    // An empty DISPLAY never matches, not even another empty one.
    QTest::newRow("no DISPLAY there") << QStringList{u":1"_s, {}, {}} << QStringList{{}, {}, {}} << false;
    QTest::newRow("none here either") << QStringList{{}, {}, {}} << QStringList{{}, {}, {}} << false;
    // Names that do not parse give false, even when both strings are equal.
    QTest::newRow("not a display name") << QStringList{u"x"_s, {}, {}} << QStringList{u"x"_s, {}, {}} << false;
    QTest::newRow("a bad screen") << QStringList{u":1.a"_s, {}, {}} << QStringList{u":1.a"_s, {}, {}} << false;
    QTest::newRow("same Wayland socket") << QStringList{{}, u"wayland-0"_s, run}
                                         << QStringList{{}, u"wayland-0"_s, run} << true;
    // A relative WAYLAND_DISPLAY is resolved under its own XDG_RUNTIME_DIR, while an absolute one
    // ignores it. Here /run/user/1000 plus wayland-0 equals the other side's full path, so
    // /elsewhere plays no part.
    QTest::newRow("same socket, one path absolute") << QStringList{{}, u"wayland-0"_s, run}
                                                    << QStringList{{}, run + u"/wayland-0"_s, u"/elsewhere"_s} << true;
    // The same relative name under another runtime folder resolves to a different socket.
    QTest::newRow("same name in another user's folder") << QStringList{{}, u"wayland-0"_s, run}
                                                        << QStringList{{}, u"wayland-0"_s, u"/run/user/1001"_s}
                                                        << false;
    QTest::newRow("another Wayland session") << QStringList{{}, u"wayland-0"_s, run}
                                             << QStringList{{}, u"wayland-1"_s, run} << false;
    // With no runtime folder, a relative name cannot be resolved, so it does not count as a match.
    QTest::newRow("relative name, no runtime folder") << QStringList{{}, u"wayland-0"_s, {}}
                                                      << QStringList{{}, u"wayland-0"_s, {}} << false;
    // When only one side names a Wayland socket, the X display alone decides.
    QTest::newRow("Xwayland of the same session") << QStringList{u":0"_s, u"wayland-0"_s, run}
                                                  << QStringList{u":0"_s, {}, {}} << true;
    // A matching Wayland socket decides even though the X displays differ.
    QTest::newRow("same Wayland, other DISPLAY") << QStringList{u":0"_s, u"wayland-0"_s, run}
                                                 << QStringList{u":5"_s, u"wayland-0"_s, run} << true;
    QTest::newRow("a second session") << QStringList{u":0"_s, u"wayland-0"_s, run}
                                      << QStringList{u":1"_s, u"wayland-1"_s, run} << false;
    // clang-format on
}

void TestSessionDisplay::sameDesktop()
{
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(bool, same);
    const SessionDisplay a{ours.at(0), ours.at(1), ours.at(2)};
    const SessionDisplay b{theirs.at(0), theirs.at(1), theirs.at(2)};
    // Each row is checked in both directions, so the comparison must give the same answer
    // whichever side asks.
    QCOMPARE(a.sameDesktop(b), same);
    QCOMPARE(b.sameDesktop(a), same);
}

// The tests need no application object or event loop, so none is created.
QTEST_APPLESS_MAIN(TestSessionDisplay)
#include "tst_sessiondisplay.moc"
