// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/util/Fncts.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Beeps, clipboard and activation against the double's clock and records. The double's clock
// advances by tickStep at every reading.
class TestFnctsSmall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void beeps_data();
    void beeps();
    void clipboard_data();
    void clipboard();
    void appliAuPplan_data();
    void appliAuPplan();
};

void TestFnctsSmall::init() { veiltest::fake().reset(); }

void TestFnctsSmall::beeps_data()
{
    QTest::addColumn<QList<int>>("counts"); // one call for each, in a row
    QTest::addColumn<QList<quint64>>("at");

    // The beeps are 10 ticks apart plus the reading that starts each wait.
    // clang-format off
    QTest::newRow("none") << QList<int>{0} << QList<quint64>();
    QTest::newRow("negative") << QList<int>{-2} << QList<quint64>();
    QTest::newRow("most negative") << QList<int>{-32768} << QList<quint64>();
    QTest::newRow("one, no wait") << QList<int>{1} << QList<quint64>{1000};
    QTest::newRow("three") << QList<int>{3} << QList<quint64>{1000, 1011, 1022};
    QTest::newRow("two asked while two sound: after them") << QList<int>{2, 2}
                                                           << QList<quint64>{1000, 1011, 1022, 1033};
    // clang-format on
}

void TestFnctsSmall::beeps()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<quint64>, at);
    platform::FakePlatform &fake = veiltest::fake();
    for (int count : counts)
        Fncts::BeepNbT(qint16(count));
    // The first at once; the others come from the event loop, which the caller gets back at once.
    QCOMPARE(fake.beeps, at.mid(0, 1));
    QTRY_COMPARE(fake.beeps, at);
    if (at.isEmpty())
        QCOMPARE(fake.now, quint64(1000));
}

void TestFnctsSmall::clipboard_data()
{
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("readout") << u"6, 6"_s;
    QTest::newRow("angle") << u"-45°"_s;
    QTest::newRow("empty") << QString();
    // clang-format on
}

void TestFnctsSmall::clipboard()
{
    QFETCH(QString, text);
    Fncts::PressPapTxt(text);
    QCOMPARE(veiltest::fake().clipboardHistory, QStringList{text});
}

void TestFnctsSmall::appliAuPplan_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("onVolume");
    QTest::addColumn<bool>("activated");

    // clang-format off
    QTest::newRow("running program") << QCoreApplication::applicationFilePath() << true << true;
    QTest::newRow("program unknown") << QString() << true << false;
    QTest::newRow("program on no volume") << QCoreApplication::applicationFilePath() << false << false;
    // clang-format on
}

void TestFnctsSmall::appliAuPplan()
{
    QFETCH(QString, executable);
    QFETCH(bool, onVolume);
    QFETCH(bool, activated);
    platform::FakePlatform &fake = veiltest::fake();
    fake.executable = executable;
    if (!onVolume)
        fake.volumes = {platform::Volume{u"/nonexistent-mount"_s, u"Elsewhere"_s, -2}};

    Fncts::AppliAuPplan();

    QCOMPARE(fake.activations, activated ? 1 : 0);
    QCOMPARE(fake.messages,
             activated ? QStringList()
                       : QStringList{u"Error !\nPlease contact the authors.\n\nAppliAuPplan, CetteAppli = Nil"_s});
}

VEIL_TEST_MAIN(TestFnctsSmall)
#include "tst_fnctssmall.moc"
