// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/platform/HttpClient.h"
#include "core/text/Localisation.h"
#include "gui/update/VersionCheck.h"

#include <memory>

using namespace Qt::StringLiterals;
using platform::HttpAnswer;

// The version check on its own, without a panel: the client it makes at its first check and
// owns, and that it reports only once the opening has said so. The outcomes and their dialogs
// are tst_versioncheck's.

namespace {
const QString Base = u"http://127.0.0.1:8123"_s;
const QString VersionFile = Base + u"/site/programmes/quillware/Veilometer_V.txt"_s;
} // namespace

Q_DECLARE_METATYPE(HttpAnswer)

class TestVersionCheckObject : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("VEILOMETER_WEB_BASE", Base.toUtf8()); }
    void init() { veiltest::fake().reset(); }

    void ownsOneClient();
    void reportsOnlyOnceAllowed_data();
    void reportsOnlyOnceAllowed();
    void goneWithItsPendingCheck();
};

void TestVersionCheckObject::ownsOneClient()
{
    platform::FakePlatform &fake = veiltest::fake();
    VersionCheck check;
    QVERIFY(!check.Socket_Ver_MaJ());
    QCOMPARE(fake.httpClientsMade, 0);

    check.start();
    check.start();

    platform::HttpClient *client = check.Socket_Ver_MaJ();
    QVERIFY(client);
    QCOMPARE(client->parent(), &check);
    QCOMPARE(client->objectName(), u"Socket_Ver_MaJ"_s);
    QCOMPARE(fake.httpClientsMade, 1);
    QCOMPARE(fake.httpRequests, (QList<QUrl>{QUrl(VersionFile), QUrl(VersionFile)}));
}

void TestVersionCheckObject::reportsOnlyOnceAllowed_data()
{
    QTest::addColumn<HttpAnswer>("answer");
    QTest::addColumn<bool>("reporting");
    QTest::addColumn<QString>("message"); // empty: no dialog
    QTest::addColumn<int>("beeps");

    const HttpAnswer page = HttpAnswer::page(200, "Release Notes\nhttp://a\nv.1.0.7\n");
    const HttpAnswer failure = HttpAnswer::failure(1);
    // clang-format off
    QTest::newRow("page, reporting") << page << true << Localisation::Txt_Ver_a_jour() << 0;
    QTest::newRow("page, not yet") << page << false << QString() << 0;
    QTest::newRow("failure, reporting") << failure << true << Localisation::Txt_Ver_MaJ_impo() << 1;
    QTest::newRow("failure, not yet") << failure << false << QString() << 0;
    // clang-format on
}

void TestVersionCheckObject::reportsOnlyOnceAllowed()
{
    QFETCH(HttpAnswer, answer);
    QFETCH(bool, reporting);
    QFETCH(QString, message);
    QFETCH(int, beeps);
    platform::FakePlatform &fake = veiltest::fake();
    fake.httpAnswers.enqueue(answer);
    VersionCheck check;
    check.AlertVerAjour = reporting;

    check.start();
    QTRY_VERIFY(!check.Socket_Ver_MaJ()->pending());

    QCOMPARE(fake.alerts.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(fake.alerts.first().message, message);
    QCOMPARE(fake.beeps.size(), beeps);
}

// The panel closed while a check was under way: its answer finds no one and says nothing.
void TestVersionCheckObject::goneWithItsPendingCheck()
{
    platform::FakePlatform &fake = veiltest::fake();
    auto check = std::make_unique<VersionCheck>();
    check->AlertVerAjour = true;
    fake.httpAnswers.enqueue(HttpAnswer::failure(1));
    check->start();
    QVERIFY(check->Socket_Ver_MaJ()->pending());

    check.reset();
    QTest::qWait(20);

    QVERIFY(fake.alerts.isEmpty());
    QVERIFY(fake.beeps.isEmpty());
}

VEIL_TEST_MAIN(TestVersionCheckObject)
#include "tst_versioncheckobject.moc"
