// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/DesktopSession.h"

#include <QTest>

using namespace Qt::StringLiterals;
using DesktopSession::Kind;

// Which desktop the windows live on, and what each one needs of them.

class TestDesktopSession : public QObject {
    Q_OBJECT
private slots:
    void detect_data();
    void detect();
    void rules_data();
    void rules();
};

// Rows give the xwayland flag, the desktop name and the swaySocket flag, then the kind expected.
void TestDesktopSession::detect_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("swaySocket");
    QTest::addColumn<Kind>("kind");

    // A real X server is X11 whatever the desktop says (an X11 Plasma or GNOME session).
    // clang-format off
    QTest::newRow("X11 Plasma") << false << u"KDE"_s << false << Kind::X11;
    // A sway socket does not override a real X server.
    QTest::newRow("X11 under a sway variable") << false << u"sway"_s << true << Kind::X11;
    QTest::newRow("Plasma") << true << u"KDE"_s << false << Kind::KWin;
    QTest::newRow("GNOME") << true << u"GNOME"_s << false << Kind::Mutter;
    // A colon-separated desktop list matches on any of its entries.
    QTest::newRow("Ubuntu's GNOME") << true << u"ubuntu:GNOME"_s << false << Kind::Mutter;
    // Desktop names compare case-insensitively.
    QTest::newRow("case") << true << u"gnome"_s << false << Kind::Mutter;
    QTest::newRow("sway") << true << u"sway"_s << false << Kind::Wlroots;
    // With no desktop name, the sway socket alone picks Wlroots.
    QTest::newRow("sway without the variable") << true << QString() << true << Kind::Wlroots;
    // Hyprland is grouped with sway under Wlroots.
    QTest::newRow("Hyprland") << true << u"Hyprland"_s << false << Kind::Wlroots;
    // A recognised Wayland session with an unknown desktop name falls to OtherWayland.
    QTest::newRow("unknown") << true << u"Weston"_s << false << Kind::OtherWayland;
    QTest::newRow("nothing said") << true << QString() << false << Kind::OtherWayland;
    // clang-format on
    // A "KDE" inside another word is not Plasma.
    // clang-format off
    QTest::newRow("no substring") << true << u"KDEish"_s << false << Kind::OtherWayland;
    // clang-format on
}

void TestDesktopSession::detect()
{
    QFETCH(bool, xwayland);
    QFETCH(QString, desktop);
    QFETCH(bool, swaySocket);
    QFETCH(Kind, kind);
    QCOMPARE(DesktopSession::detect(xwayland, desktop, swaySocket), kind);
}

// Among these five kinds, only X11 is not always composited. Only Wlroots shows the veil as a
// utility and covers the screen instead of going full screen, and only KWin treats the panel as
// normal.
void TestDesktopSession::rules_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("composited");
    QTest::addColumn<bool>("veilAsUtility");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<bool>("panelAsNormal");

    // clang-format off
    QTest::newRow("X11") << Kind::X11 << false << false << false << false;
    QTest::newRow("sway") << Kind::Wlroots << true << true << true << false;
    QTest::newRow("KWin") << Kind::KWin << true << false << false << true;
    QTest::newRow("mutter") << Kind::Mutter << true << false << false << false;
    QTest::newRow("other") << Kind::OtherWayland << true << false << false << false;
    // clang-format on
}

// QTEST compares each field with the named column of the current row.
void TestDesktopSession::rules()
{
    QFETCH(Kind, kind);
    const DesktopSession::Rules r = DesktopSession::rules(kind);
    QTEST(r.alwaysComposited, "composited");
    QTEST(r.veilAsUtility, "veilAsUtility");
    QTEST(r.coverInsteadOfFullScreen, "cover");
    QTEST(r.panelAsNormal, "panelAsNormal");
}

QTEST_GUILESS_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
