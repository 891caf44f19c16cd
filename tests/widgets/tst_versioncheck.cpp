// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "gui/update/VersionCheck.h"
#include "gui/platform/HttpClient.h"
#include "core/text/Localisation.h"

using namespace Qt::StringLiterals;
using platform::HttpAnswer;

// A click on the version label, the reply or failure the double scripts, the dialog that follows
// and what each of its buttons opens.

namespace {

// Drives the panel's version check end to end against a scripted fake platform. Each test queues
// HTTP answers and dialog button presses, clicks the version label and runs the event loop. It
// then reads back the requests, alerts, beeps and opened addresses that the fake recorded. outcome
// pairs each kind of reply or transport failure with the dialog texts, icon and buttons it must
// bring and the address each button opens. The other tests cover the client made at the first
// click, pending checks replaced by later clicks, and a finished check leaving nothing pending.
const QString Base = u"http://127.0.0.1:8123"_s;
// Both the address each click requests and the one the history button opens, as the rows with
// VersionFile in opened show.
const QString VersionFile = Base + u"/site/programmes/quillware/Veilometer_V.txt"_s;
// The version file's first two lines, a title and the download page address the download button
// opens; the version line and its notes follow, here with CRLF endings.
const QByteArray Head = "Release Notes for Veilometer\r\nhttp://example.org/download.html\r\n";

WinMain &panel() { return veiltest::panel(); }
// Null until the first click, which makes the client.
platform::HttpClient *versionClient() { return veiltest::app().versionCheck()->Socket_Ver_MaJ(); }

void clickVersion() { QTest::mouseClick(panel().StaticTextVersion(), Qt::LeftButton, {}, QPoint(3, 3)); }

// Runs the event loop until the scripted answers have come, then a little more.
void letRepliesArrive() { QTest::qWait(20); }

// The alert fields a row expects; icon 1 goes with the cannot-check dialog, 0 with the others.
struct Dialog {
    QString message, explanation, action, cancel, alternate;
    int icon = 0;
};

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types.
Q_DECLARE_METATYPE(HttpAnswer)
Q_DECLARE_METATYPE(Dialog)

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void outcome_data();
    void outcome();
    void clientMadeAtFirstCheck();
    void newClickReplacesPendingCheck();
    void checkAfterDialog();
};

// Must run before any check builds its request address, which outcome compares with VersionFile.
void TestVersionCheck::initTestCase() { qputenv("VEILOMETER_WEB_BASE", Base.toUtf8()); }

void TestVersionCheck::init() { veiltest::startWithWindowedVeil(); }

void TestVersionCheck::cleanup() { veiltest::resetWindows(); }

void TestVersionCheck::outcome_data()
{
    using namespace Localisation;
    QTest::addColumn<HttpAnswer>("answer");
    // 1, 2 and 3 press the action, cancel and alternate buttons: with a new version 1 opens the
    // download page, 2 nothing and 3 VersionFile.
    QTest::addColumn<int>("pressed"); // the button the user presses
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<QStringList>("opened");

    // The rows expect the notes from the version line on, with LF line breaks and the
    // older-versions section cut off.
    const Dialog fresh{Txt_Ver_Nouv(), u"v.1.0.8\n- faster\n\n- smaller"_s,
                       Btn_SiteWeb(),  Btn_Fermer(),
                       Btn_Historic(), 0};
    const HttpAnswer newer = HttpAnswer::page(200, Head
                                                       + "v.1.0.8\r\n- faster\r\n\r\n- smaller\r\n\r\n"
                                                         "Older versions\r\nv.1.0.7\r\n");
    // clang-format off
    QTest::newRow("new version, download page") << newer << 1 << fresh << false
                                                << QStringList{u"http://example.org/download.html"_s};
    // Close opens nothing.
    QTest::newRow("new version, close") << newer << 2 << fresh << false << QStringList();
    QTest::newRow("new version, history") << newer << 3 << fresh << false << QStringList{VersionFile};
    // Any version other than v.1.0.7 is announced as new, a lower one too.
    QTest::newRow("older version is announced too")
        << HttpAnswer::page(200, Head + "v.1.0.6\n") << 2
        << Dialog{Txt_Ver_Nouv(), u"v.1.0.6\n"_s, Btn_SiteWeb(), Btn_Fermer(), Btn_Historic(), 0} << false
        << QStringList();
    // clang-format on

    const Dialog current{Txt_Ver_a_jour(), u"v.1.0.7"_s, Btn_Ok(), Btn_Historic(), QString(), 0};
    // Up to date, the explanation is the version line alone: the notes after it are not shown.
    const HttpAnswer same = HttpAnswer::page(200, Head + "v.1.0.7\n- faster\n");
    // clang-format off
    QTest::newRow("up to date, ok") << same << 1 << current << false << QStringList();
    QTest::newRow("up to date, history") << same << 2 << current << false << QStringList{VersionFile};
    // The version compare ignores letter case, and the title line need not match Head.
    QTest::newRow("up to date in other letter case")
        << HttpAnswer::page(200, "RELEASE NOTES\nhttp://a\nV.1.0.7\n") << 1
        << Dialog{Txt_Ver_a_jour(), u"V.1.0.7"_s, Btn_Ok(), Btn_Historic(), QString(), 0} << false
        << QStringList();
    // clang-format on

    const Dialog cannot{Txt_Ver_MaJ_impo(), QString(), Btn_Ok(), QString(), QString(), 1};
    // clang-format off
    QTest::newRow("404 error page: wrong form, not a failure")
        << HttpAnswer::page(404, "<html><body>Not Found</body></html>") << 1 << cannot << true << QStringList();
    // A body without the expected form gives the cannot-check dialog with no explanation and a
    // beep, whatever the status, like the 404 row.
    QTest::newRow("empty body") << HttpAnswer::page(200, {}) << 1 << cannot << true << QStringList();
    QTest::newRow("https download page")
        << HttpAnswer::page(200, "Release Notes\nhttps://example.org/get\nv.1.0.8\n") << 1
        << Dialog{Txt_Ver_Nouv(), u"v.1.0.8\n"_s, Btn_SiteWeb(), Btn_Fermer(), Btn_Historic(), 0} << false
        << QStringList{u"https://example.org/get"_s};
    // The dialog still announces the version; only the download button finds no address to open.
    QTest::newRow("download line that is no address opens nothing")
        << HttpAnswer::page(200, "Release Notes\nhttp://exa mple.org/\nv.1.0.8\n") << 1
        << Dialog{Txt_Ver_Nouv(), u"v.1.0.8\n"_s, Btn_SiteWeb(), Btn_Fermer(), Btn_Historic(), 0} << false
        << QStringList();
    // The status is not checked: a well-formed body under 500 is read as usual.
    QTest::newRow("well-formed file with an error status is still read")
        << HttpAnswer::page(500, Head + "v.1.0.7\n") << 2 << current << false << QStringList{VersionFile};
    // A body that reaches BodyLimit arrives empty, so it counts as the wrong form.
    QTest::newRow("body over the limit comes empty")
        << HttpAnswer::page(200, Head + "v.1.0.8\n" + QByteArray(platform::HttpClient::BodyLimit, 'x')) << 1
        << cannot << true << QStringList();
    // clang-format on

    // clang-format off
    QTest::newRow("nothing listening")
        << HttpAnswer::failure(1) << 1
        << Dialog{Txt_Ver_MaJ_impo(), u"Server Error 1"_s, Btn_Ok(), QString(), QString(), 1} << true
        << QStringList();
    // A transport failure puts its code in the explanation: failure 4 gives "Server Error 4".
    QTest::newRow("time-out")
        << HttpAnswer::failure(4) << 1
        << Dialog{Txt_Ver_MaJ_impo(), u"Server Error 4"_s, Btn_Ok(), QString(), QString(), 1} << true
        << QStringList();
    // The code is not padded: 103 gives "Server Error 103".
    QTest::newRow("three-digit code")
        << HttpAnswer::failure(103) << 1
        << Dialog{Txt_Ver_MaJ_impo(), u"Server Error 103"_s, Btn_Ok(), QString(), QString(), 1} << true
        << QStringList();
    // clang-format on
}

void TestVersionCheck::outcome()
{
    QFETCH(HttpAnswer, answer);
    QFETCH(int, pressed);
    QFETCH(Dialog, dialog);
    QFETCH(bool, beep);
    QFETCH(QStringList, opened);
    platform::FakePlatform &fake = veiltest::fake();
    fake.httpAnswers.enqueue(answer);
    fake.alertAnswers.enqueue(pressed);
    // Stays -1 if no alert opens; otherwise onAlert saves the beep count at that moment, so a beep
    // that came after the dialog would show as 0 here.
    int beepsBeforeDialog = -1;
    fake.onAlert = [&](const platform::AlertRequest &) { beepsBeforeDialog = fake.beeps.size(); };

    clickVersion();
    // Nothing until the reply is handled on the event loop.
    QVERIFY(fake.alerts.isEmpty());
    // The request goes out during the click itself; only the reply waits for the event loop.
    QCOMPARE(fake.httpRequests, QList<QUrl>{QUrl(VersionFile)});
    letRepliesArrive();

    QCOMPARE(fake.alerts.size(), 1);
    const platform::AlertRequest &shown = fake.alerts.constFirst();
    QCOMPARE(shown.message, dialog.message);
    QCOMPARE(shown.explanation, dialog.explanation);
    QCOMPARE(shown.action, dialog.action);
    QCOMPARE(shown.cancel, dialog.cancel);
    QCOMPARE(shown.alternate, dialog.alternate);
    QCOMPARE(shown.icon, dialog.icon);
    QCOMPARE(beepsBeforeDialog, beep ? 1 : 0);
    // The beep before the dialog is the only one.
    QCOMPARE(fake.beeps.size(), beep ? 1 : 0);
    QStringList urls;
    for (const QUrl &url : std::as_const(fake.urls))
        urls.append(url.toString());
    // Addresses compare as strings, so a row's order and spelling must match exactly.
    QCOMPARE(urls, opened);
    // The dialog gave the menus back.
    QVERIFY(veiltest::app().lifecycle().menusLive());
}

void TestVersionCheck::clientMadeAtFirstCheck()
{
    platform::FakePlatform &fake = veiltest::fake();
    // No client exists before the first click.
    QVERIFY(!versionClient());
    QCOMPARE(fake.httpClientsMade, 0);

    fake.httpAnswers.enqueue(HttpAnswer::failure(1));
    clickVersion();
    platform::HttpClient *client = versionClient();
    QVERIFY(client);
    QCOMPARE(client->objectName(), u"Socket_Ver_MaJ"_s);
    letRepliesArrive();

    fake.httpAnswers.enqueue(HttpAnswer::failure(1));
    clickVersion();
    letRepliesArrive();
    QCOMPARE(versionClient(), client);
    // The second click reuses the same client: only one was ever made.
    QCOMPARE(fake.httpClientsMade, 1);
    QCOMPARE(fake.alerts.size(), 2);
}

// Clicks while a check is pending: the earlier checks are dropped, one dialog comes, for the last.
void TestVersionCheck::newClickReplacesPendingCheck()
{
    platform::FakePlatform &fake = veiltest::fake();
    fake.httpAnswers << HttpAnswer::failure(1) << HttpAnswer::failure(2) << HttpAnswer::page(200, Head + "v.1.0.7\n");
    clickVersion();
    clickVersion();
    clickVersion();
    QCOMPARE(fake.httpRequests.size(), 3);
    // Each click cancels the check still pending: three clicks, two cancels.
    QCOMPARE(fake.httpCancels, 2);
    letRepliesArrive();

    // Answers are taken in queue order, so only the third, the up-to-date page, is reported; the
    // two failures bring no dialog and no beep.
    QCOMPARE(fake.alerts.size(), 1);
    QCOMPARE(fake.alerts.constFirst().message, Localisation::Txt_Ver_a_jour());
    QVERIFY(fake.beeps.isEmpty());
    // Once the last answer is handled, nothing is left pending.
    QVERIFY(!versionClient()->pending());
}

// A check that answered leaves nothing pending: the next click is a fresh check, not a replacement.
void TestVersionCheck::checkAfterDialog()
{
    platform::FakePlatform &fake = veiltest::fake();
    fake.httpAnswers << HttpAnswer::page(404, "gone") << HttpAnswer::page(200, Head + "v.1.0.8\n");
    clickVersion();
    letRepliesArrive();
    clickVersion();
    letRepliesArrive();
    // The first check had finished, so the second click cancelled nothing.
    QCOMPARE(fake.httpCancels, 0);
    QCOMPARE(fake.alerts.size(), 2);
    QCOMPARE(fake.alerts.at(0).message, Localisation::Txt_Ver_MaJ_impo());
    QCOMPARE(fake.alerts.at(1).message, Localisation::Txt_Ver_Nouv());
    // The one beep is the 404 reply's; the new-version dialog brings none.
    QCOMPARE(fake.beeps.size(), 1);
}

VEIL_TEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
