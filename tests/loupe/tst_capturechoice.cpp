// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the loupe reads the screen in each kind of session, and where a desktop rectangle lies on
// a compositor's outputs.

#include "logic/CaptureChoice.h"
#include "logic/OutputRegion.h"

#include <QHash>
#include <QTest>

using namespace loupe;

// Registering CaptureKind as a meta-type lets it serve as a QTest data column and be read back
// with QFETCH in both data-driven tests below.
Q_DECLARE_METATYPE(loupe::CaptureKind)

class TestCaptureChoice : public QObject {
    Q_OBJECT
private slots:
    void chooser_data();
    void chooser();
    void desktopServicesAskedOnlyInTheirWaylandSessions_data();
    void desktopServicesAskedOnlyInTheirWaylandSessions();
    void readsTheEnvironment();
    void outputFromMode_data();
    void outputFromMode();
    void regionOnOutputs_data();
    void regionOnOutputs();
};

// Each row gives WAYLAND_DISPLAY, XDG_SESSION_TYPE and XDG_CURRENT_DESKTOP, whether the portal is
// forced, whether the compositor can be reached and which back-ends would give pixels; then the
// kind the cascade must settle on and, joined by spaces in the order asked, every back-end it
// tried.
void TestCaptureChoice::chooser_data()
{
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("wlr");
    QTest::addColumn<bool>("kwin");
    QTest::addColumn<bool>("mutter");
    QTest::addColumn<bool>("portal");
    QTest::addColumn<CaptureKind>("expected");
    QTest::addColumn<QString>("tried");

    // Short aliases keep each row on one line.
    const auto X11 = CaptureKind::X11, Wlr = CaptureKind::WlrScreencopy, KWin = CaptureKind::KWinScreenShot,
               Mutter = CaptureKind::MutterScreenCast, Portal = CaptureKind::PortalScreenCast, None = CaptureKind::None;
    // Both desktops' services may be there: what each back-end answers decides.
    const QString Both = QStringLiteral("KDE:GNOME");
    // A plain X session: the compositor is not even asked, whatever would have answered.
    // clang-format off
    QTest::newRow("x11 session") << "" << "x11" << Both << false << false << false << false << false << false << X11 << "x11";
    // With neither a display name nor a session type, X11 is chosen without trying the compositor.
    QTest::newRow("no variables at all") << "" << "" << Both << false << false << false << false << false << false << X11 << "x11";
    // Although the compositor is reachable and wlr would answer, only x11 is asked: an empty
    // display with a "tty" type is not taken as Wayland.
    QTest::newRow("tty, nothing set") << "" << "tty" << Both << false << true << true << false << false << false << X11 << "x11";
    // clang-format on
    // A WAYLAND_DISPLAY left over in an X session names nothing: the X server is real.
    // clang-format off
    QTest::newRow("stale wayland display in x11") << "wayland-0" << "x11" << Both << false << false << false << false << false << false << X11 << "wlr x11";
    // A non-empty display with no session type still gets wlr tried; since the compositor does not
    // answer and the type is not wayland, the cascade falls back to x11 instead of ending on None
    // as in "wayland session, unreachable".
    QTest::newRow("stale wayland display, no type") << "wayland-1" << "" << Both << false << false << false << false << false << false << X11 << "wlr x11";
    // A display name of only spaces counts as unset: wlr is never tried, even though it would
    // answer.
    QTest::newRow("blank wayland display") << "  " << "x11" << Both << false << true << true << false << false << false << X11 << "x11";
    // clang-format on
    // sway and relatives.
    // clang-format off
    QTest::newRow("sway") << "wayland-1" << "wayland" << Both << false << true << true << false << false << false << Wlr << "wlr";
    QTest::newRow("sway, type unset") << "wayland-1" << "" << Both << false << true << true << false << false << false << Wlr << "wlr";
    QTest::newRow("nested in an x session") << "wayland-1" << "x11" << Both << false << true << true << false << false << false << Wlr << "wlr";
    // The session type is matched regardless of case, and a wayland type alone is enough to try
    // wlr with no display name set.
    QTest::newRow("type upper case, default socket") << "" << "Wayland" << Both << false << true << true << false << false << false << Wlr << "wlr";
    // The cascade stops at the first back-end that is ready, so kwin is never asked although it
    // would answer.
    QTest::newRow("wlr wins over kwin") << "wayland-0" << "wayland" << Both << false << true << true << true << false << false << Wlr << "wlr";
    // clang-format on
    // KWin.
    // clang-format off
    QTest::newRow("kwin") << "wayland-0" << "wayland" << Both << false << true << false << true << false << false << KWin << "wlr kwin";
    QTest::newRow("kwin wins over mutter") << "wayland-0" << "wayland" << Both << false << true << false << true << true << false << KWin << "wlr kwin";
    // clang-format on
    // GNOME: its screen cast gave a stream with a frame in it.
    // clang-format off
    QTest::newRow("mutter screen cast") << "wayland-0" << "wayland" << Both << false << true << false << false << true << false << Mutter << "wlr kwin mutter";
    QTest::newRow("mutter, type unset") << "wayland-0" << "" << Both << false << true << false << false << true << false << Mutter << "wlr kwin mutter";
    QTest::newRow("wlr wins over mutter") << "wayland-1" << "wayland" << Both << false << true << true << false << true << false << Wlr << "wlr";
    // clang-format on
    // Without a compositor the X display is XWayland's or real, whatever a bus would say.
    // clang-format off
    QTest::newRow("mutter, unreachable") << "wayland-0" << "wayland" << Both << false << false << false << false << true << false << None << "wlr";
    // The same back-ends under an x11 session type end on X11 instead, after wlr alone was tried.
    QTest::newRow("mutter, stale display") << "wayland-0" << "x11" << Both << false << false << false << false << true << false << X11 << "wlr x11";
    // clang-format on
    // GNOME and the rest, or a Wayland session whose compositor cannot be reached.
    // clang-format off
    QTest::newRow("mutter without a stream") << "wayland-0" << "wayland" << Both << false << true << false << false << false << false << None << "wlr kwin mutter portal";
    // Here the compositor answered, so X11 is not tried even under an x11 session type; the portal
    // is skipped too because the type is not wayland.
    QTest::newRow("nested, no capture") << "wayland-1" << "x11" << Both << false << true << false << false << false << false << None << "wlr kwin mutter";
    QTest::newRow("wayland session, unreachable") << "wayland-9" << "wayland" << Both << false << false << false << false << false << false << None << "wlr";
    // An empty display with a wayland type still has wlr tried first.
    QTest::newRow("wayland type, no display, unreachable") << "" << "wayland" << Both << false << false << false << false << false << false << None << "wlr";
    // clang-format on
    // With the portal on the bus too: it is taken only when nothing more direct answers.
    // clang-format off
    QTest::newRow("portal: wayland, nothing else") << "wayland-0" << "wayland" << Both << false << true << false << false << false << true << Portal << "wlr kwin mutter portal";
    QTest::newRow("portal: default socket") << "" << "Wayland" << Both << false << true << false << false << false << true << Portal << "wlr kwin mutter portal";
    QTest::newRow("portal: wlr first") << "wayland-1" << "wayland" << Both << false << true << true << false << false << true << Wlr << "wlr";
    QTest::newRow("portal: kwin first") << "wayland-0" << "wayland" << Both << false << true << false << true << false << true << KWin << "wlr kwin";
    QTest::newRow("portal: mutter first") << "wayland-0" << "wayland" << Both << false << true << false << false << true << true << Mutter << "wlr kwin mutter";
    // clang-format on
    // Only in a session that calls itself Wayland: nested in an X session, the bus's portal is the
    // outer desktop's.
    // clang-format off
    QTest::newRow("portal: nested in x11") << "wayland-1" << "x11" << Both << false << true << false << false << false << true << None << "wlr kwin mutter";
    // With the session type unset the portal is not asked, just as when nested in x11.
    QTest::newRow("portal: type unset") << "wayland-1" << "" << Both << false << true << false << false << false << true << None << "wlr kwin mutter";
    // An x11 session goes straight to X11 even with a portal on the bus.
    QTest::newRow("portal: x11 session") << "" << "x11" << Both << false << false << false << false << false << true << X11 << "x11";
    QTest::newRow("portal: stale display in x11") << "wayland-0" << "x11" << Both << false << false << false << false << false << true << X11 << "wlr x11";
    QTest::newRow("portal: compositor unreachable") << "wayland-0" << "wayland" << Both << false << false << false << false << false << true << None << "wlr";
    // clang-format on
    // Each desktop's own service is asked only in that desktop's sessions, and none before a
    // compositor answered.
    // clang-format off
    QTest::newRow("plasma, unreachable: kwin not asked") << "wayland-0" << "wayland" << "KDE" << false << false << false << true << false << false << None << "wlr";
    QTest::newRow("gnome, unreachable: mutter not asked") << "wayland-0" << "wayland" << "GNOME" << false << false << false << false << true << true << None << "wlr";
    // With sway as the desktop both kwin and mutter are skipped although each would answer, so the
    // portal wins after wlr.
    QTest::newRow("sway: neither service asked") << "wayland-1" << "wayland" << "sway" << false << true << false << true << true << true << Portal << "wlr portal";
    // A GNOME desktop skips kwin even though it would answer; mutter is asked and fails, then the
    // portal answers.
    QTest::newRow("gnome: kwin not asked") << "wayland-0" << "wayland" << "GNOME" << false << true << false << true << false << true << Portal << "wlr mutter portal";
    // A KDE desktop skips mutter even though it would answer; kwin and the portal both fail,
    // leaving None.
    QTest::newRow("plasma: mutter not asked") << "wayland-0" << "wayland" << "KDE" << false << true << false << false << true << false << None << "wlr kwin portal";
    // clang-format on
    // The portal forced for tests: nothing else is asked, the compositor neither.
    // clang-format off
    QTest::newRow("forced: sway") << "wayland-1" << "wayland" << "sway" << true << true << true << false << false << true << Portal << "portal";
    // A forced portal that fails gives None, with no fallback to any other back-end.
    QTest::newRow("forced: no portal") << "wayland-1" << "wayland" << "sway" << true << true << true << false << false << false << None << "portal";
    // Forcing also asks the portal when nested in an x11 session, unlike the unforced "portal:
    // nested in x11" row.
    QTest::newRow("forced: nested in x11") << "wayland-1" << "x11" << "sway" << true << true << true << false << false << true << Portal << "portal";
    QTest::newRow("forced: nested, no portal") << "wayland-1" << "x11" << "sway" << true << false << false << false << false << false << None << "portal";
    // A forced portal is asked even though the compositor cannot be reached.
    QTest::newRow("forced: gnome, unreachable") << "wayland-0" << "wayland" << Both << true << false << false << true << true << true << Portal << "portal";
    // In a plain x11 session the forcing flag has no effect and X11 is chosen.
    QTest::newRow("forced: x11 session") << "" << "x11" << Both << true << false << false << false << false << true << X11 << "x11";
    // clang-format on
}

// Steps the cascade by hand: while it is undecided, it reads current(), records that kind's name,
// reports the compositor's answer on the wlr step, then calls ready() or failed() as the row says.
void TestCaptureChoice::chooser()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, desktop);
    QFETCH(bool, forced);
    QFETCH(bool, reachable);
    QFETCH(bool, wlr);
    QFETCH(bool, kwin);
    QFETCH(bool, mutter);
    QFETCH(bool, portal);
    QFETCH(CaptureKind, expected);
    QFETCH(QString, tried);

    // Each back-end answers at once as the row says; the X server's root always gives pixels.
    const auto answers = [&](CaptureKind kind) {
        switch (kind) {
        case CaptureKind::X11:
            return true;
        case CaptureKind::WlrScreencopy:
            return reachable && wlr;
        case CaptureKind::KWinScreenShot:
            return kwin;
        case CaptureKind::MutterScreenCast:
            return mutter;
        case CaptureKind::PortalScreenCast:
            return portal;
        // None is never asked of a back-end and falls through to false.
        case CaptureKind::None:
            break;
        }
        return false;
    };
    // None has no entry, so asking for its name would give an empty string.
    const QHash<CaptureKind, QString> names{{CaptureKind::X11, QStringLiteral("x11")},
                                            {CaptureKind::WlrScreencopy, QStringLiteral("wlr")},
                                            {CaptureKind::KWinScreenShot, QStringLiteral("kwin")},
                                            {CaptureKind::MutterScreenCast, QStringLiteral("mutter")},
                                            {CaptureKind::PortalScreenCast, QStringLiteral("portal")}};
    // captureTable turns the session environment and the forcing flag into the order to try, and
    // the cascade walks that order.
    CaptureCascade cascade(captureTable(SessionEnvironment{waylandDisplay, sessionType, desktop}, forced));
    QStringList asked;
    while (!cascade.decided()) {
        const CaptureKind kind = cascade.current();
        // The cascade must decide within 8 steps; more would mean it is revisiting back-ends.
        QVERIFY2(asked.size() < 8, "the cascade goes round in circles");
        asked << names.value(kind);
        // The compositor's answer is reported while wlr is still current, before wlr's own ready
        // or failed, and only when the row says the compositor is reachable.
        if (kind == CaptureKind::WlrScreencopy && reachable)
            cascade.compositorAnswered();
        if (answers(kind))
            cascade.ready();
        else
            cascade.failed();
    }
    // Once decided, current() gives the chosen kind, or None when nothing answered.
    QCOMPARE(cascade.current(), expected);
    QCOMPARE(asked.join(QLatin1Char(' ')), tried);
    // A late word changes nothing once decided.
    cascade.failed();
    QCOMPARE(cascade.current(), expected);
}

// The desktop column is a colon-separated list. The rows show that entries are trimmed and matched
// regardless of case, and only as whole entries ("KDEish" does not count as KDE). GNOME-Flashback
// alone does not count as GNOME, and an x11 session gets neither service, while a wayland display
// or type alone is enough.
void TestCaptureChoice::desktopServicesAskedOnlyInTheirWaylandSessions_data()
{
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("kwin");
    QTest::addColumn<bool>("mutter");

    // clang-format off
    QTest::newRow("plasma wayland") << "wayland-0" << "wayland" << "KDE" << true << false;
    QTest::newRow("in a list") << "wayland-0" << "" << "X-Custom:kde" << true << false;
    QTest::newRow("spaces") << "" << "wayland" << "GNOME: KDE " << true << true;
    QTest::newRow("plasma on x11") << "" << "x11" << "KDE" << false << false;
    QTest::newRow("gnome") << "wayland-0" << "wayland" << "GNOME" << false << true;
    QTest::newRow("ubuntu's gnome") << "wayland-0" << "wayland" << "ubuntu:GNOME" << false << true;
    QTest::newRow("gnome classic") << "wayland-0" << "wayland" << "GNOME-Classic:GNOME" << false << true;
    QTest::newRow("gnome on x11") << "" << "x11" << "GNOME" << false << false;
    QTest::newRow("gnome flashback alone") << "wayland-0" << "wayland" << "GNOME-Flashback" << false << false;
    QTest::newRow("sway") << "wayland-1" << "wayland" << "sway" << false << false;
    QTest::newRow("kde as part of a name") << "wayland-0" << "wayland" << "KDEish:LXQt" << false << false;
    QTest::newRow("unset") << "wayland-0" << "wayland" << "" << false << false;
    // clang-format on
}

// Checks both per-desktop predicates, and the cursor-data rule that follows from the mutter one.
void TestCaptureChoice::desktopServicesAskedOnlyInTheirWaylandSessions()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, desktop);
    QFETCH(bool, kwin);
    QFETCH(bool, mutter);
    const SessionEnvironment environment{waylandDisplay, sessionType, desktop};
    QCOMPARE(mayOfferKWinScreenShot(environment), kwin);
    QCOMPARE(mayOfferMutterScreenCast(environment), mutter);
    // Mutter aborts when it draws the pointer for a cast's cursor data, whoever asks (the portal too).
    QCOMPARE(mayAskForCursorData(environment), !mutter);
}

// Builds a SessionEnvironment from a process environment, then checks when the portal is forced by
// VEILOMETER_LOUPE_CAPTURE.
void TestCaptureChoice::readsTheEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-1"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    const SessionEnvironment session = SessionEnvironment::from(environment);
    QCOMPARE(session.waylandDisplay, QStringLiteral("wayland-1"));
    QCOMPARE(session.sessionType, QStringLiteral("wayland"));
    QCOMPARE(session.currentDesktop, QStringLiteral("sway"));
    // An environment with nothing set is not taken as Wayland.
    QVERIFY(!mayBeWayland(SessionEnvironment::from(QProcessEnvironment())));

    QVERIFY(!portalForced(environment));
    // The value is matched regardless of case ("Portal" forces the portal) but only as the whole
    // word: "portals" does not.
    environment.insert(QStringLiteral("VEILOMETER_LOUPE_CAPTURE"), QStringLiteral("Portal"));
    QVERIFY(portalForced(environment));
    environment.insert(QStringLiteral("VEILOMETER_LOUPE_CAPTURE"), QStringLiteral("portals"));
    QVERIFY(!portalForced(environment));
}

// The logical rectangle starts at the position, its size is the mode divided by the scale, and
// width and height swap for transforms 1 and 7. For example 3840 x 2160 at scale 2 is 1920 x 1080,
// and under transform 7 it becomes 1080 x 1920. A scale of 0 is treated as 1, and transform 2
// keeps the size.
void TestCaptureChoice::outputFromMode_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("mode");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("transform");
    QTest::addColumn<QRect>("logical");

    // clang-format off
    QTest::newRow("plain") << QPoint(0, 0) << QSize(1024, 768) << 1 << 0 << QRect(0, 0, 1024, 768);
    QTest::newRow("second output") << QPoint(1024, 0) << QSize(1920, 1080) << 1 << 0 << QRect(1024, 0, 1920, 1080);
    QTest::newRow("scale 2") << QPoint(0, 0) << QSize(3840, 2160) << 2 << 0 << QRect(0, 0, 1920, 1080);
    QTest::newRow("turned 90") << QPoint(0, 0) << QSize(1920, 1080) << 1 << 1 << QRect(0, 0, 1080, 1920);
    QTest::newRow("turned 180") << QPoint(0, 0) << QSize(1920, 1080) << 1 << 2 << QRect(0, 0, 1920, 1080);
    QTest::newRow("flipped 270, scale 2") << QPoint(-1080, 0) << QSize(3840, 2160) << 2 << 7
                                          << QRect(-1080, 0, 1080, 1920);
    QTest::newRow("scale never sent") << QPoint(0, 0) << QSize(800, 600) << 0 << 0 << QRect(0, 0, 800, 600);
    // clang-format on
}

// Compares logicalFromMode against the logical rectangle given in each row.
void TestCaptureChoice::outputFromMode()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, mode);
    QFETCH(int, scale);
    QFETCH(int, transform);
    QFETCH(QRect, logical);
    QCOMPARE(logicalFromMode(position, mode, scale, transform), logical);
}

// With the two outputs set up in regionOnOutputs, the area is given to the output holding most of
// it and clipped to that output. "local" is the clipped part relative to the output's corner;
// "desktop" is the same part in desktop coordinates. For "across, mostly second", x 1014 to 1043
// has 10 px on the first output and 20 on the second, so output 1 wins with local (0, 100, 20,
// 10), since 300 - 200 = 100.
void TestCaptureChoice::regionOnOutputs_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("output");
    QTest::addColumn<QRect>("local");
    QTest::addColumn<QRect>("desktop");

    // Two outputs side by side, the second lower, with a gap under the first.
    // clang-format off
    QTest::newRow("inside the first") << QRect(10, 20, 30, 40) << 0 << QRect(10, 20, 30, 40) << QRect(10, 20, 30, 40);
    QTest::newRow("inside the second") << QRect(1100, 300, 30, 30) << 1 << QRect(76, 100, 30, 30)
                                       << QRect(1100, 300, 30, 30);
    QTest::newRow("across, mostly first") << QRect(1000, 300, 30, 10) << 0 << QRect(1000, 300, 24, 10)
                                          << QRect(1000, 300, 24, 10);
    QTest::newRow("across, mostly second") << QRect(1014, 300, 30, 10) << 1 << QRect(0, 100, 20, 10)
                                           << QRect(1024, 300, 20, 10);
    QTest::newRow("half off the top-left") << QRect(-5, -5, 10, 10) << 0 << QRect(0, 0, 5, 5) << QRect(0, 0, 5, 5);
    QTest::newRow("in the gap") << QRect(100, 800, 10, 10) << -1 << QRect() << QRect();
    QTest::newRow("empty") << QRect(10, 10, 0, 0) << -1 << QRect() << QRect();
    // clang-format on
}

// The local and desktop rectangles are only compared when an output was found; for output -1 their
// values are not checked.
void TestCaptureChoice::regionOnOutputs()
{
    QFETCH(QRect, area);
    QFETCH(int, output);
    QFETCH(QRect, local);
    QFETCH(QRect, desktop);
    // The first output is 1024 x 768 at the origin. The second starts at x 1024 but 200 px lower,
    // so y 768 to 1023 below the first output, left of x 1024, lies on neither.
    const QList<QRect> outputs{QRect(0, 0, 1024, 768), QRect(1024, 200, 1280, 1024)};
    const OutputRegion region = loupe::regionOnOutputs(area, outputs);
    QCOMPARE(region.output, output);
    if (output >= 0) {
        QCOMPARE(region.local, local);
        QCOMPARE(region.desktop, desktop);
    }
}

QTEST_GUILESS_MAIN(TestCaptureChoice)
#include "tst_capturechoice.moc"
