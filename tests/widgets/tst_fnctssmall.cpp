// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/util/Fncts.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

// Pause, beeps, clipboard and activation against the double's clock and records. The double's
// clock advances by tickStep at every reading.
class TestFnctsSmall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pause_data();
    void pause();
    void pauseProcessesEventsOnlyWhenAsked();
    void beeps_data();
    void beeps();
    void clipboard_data();
    void clipboard();
    void appliAuPplan_data();
    void appliAuPplan();
};

void TestFnctsSmall::init()
{
    veiltest::fake().reset();
}

void TestFnctsSmall::pause_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("readings");

    // One reading fixes the end; the wait stops at the first reading at or past it.
    QTest::newRow("zero") << 0 << 1 << 2;
    QTest::newRow("one tick") << 1 << 1 << 2;
    QTest::newRow("ten ticks, tick by tick") << 10 << 1 << 11;
    QTest::newRow("ten ticks, coarse clock") << 10 << 4 << 4;
    QTest::newRow("clock jumps past the end") << 10 << 25 << 2;
    QTest::newRow("longest") << 65535 << 1000 << 67;
}

void TestFnctsSmall::pause()
{
    QFETCH(int, ticks);
    QFETCH(int, step);
    QFETCH(int, readings);
    platform::FakePlatform &fake = veiltest::fake();
    fake.tickStep = quint64(step);
    Fncts::Pause(quint16(ticks), false);
    QCOMPARE(fake.now, 1000 + quint64(readings) * quint64(step));
    QCOMPARE(fake.processEventsCalls, 0);
}

void TestFnctsSmall::pauseProcessesEventsOnlyWhenAsked()
{
    platform::FakePlatform &fake = veiltest::fake();
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = true; });
    Fncts::Pause(5, false);
    QVERIFY(!delivered);
    QCOMPARE(fake.processEventsCalls, 0);

    Fncts::Pause(5, true);
    QVERIFY(delivered);
    QVERIFY(fake.processEventsCalls > 0);
}

void TestFnctsSmall::beeps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<quint64>>("at");

    // The beeps are 10 ticks apart plus the reading that starts each wait.
    QTest::newRow("none") << 0 << QList<quint64>();
    QTest::newRow("negative") << -2 << QList<quint64>();
    QTest::newRow("most negative") << -32768 << QList<quint64>();
    QTest::newRow("one, no wait") << 1 << QList<quint64>{1000};
    QTest::newRow("three") << 3 << QList<quint64>{1000, 1011, 1022};
}

void TestFnctsSmall::beeps()
{
    QFETCH(int, count);
    QFETCH(QList<quint64>, at);
    platform::FakePlatform &fake = veiltest::fake();
    Fncts::BeepNbT(qint16(count));
    QCOMPARE(fake.beeps, at);
    QCOMPARE(fake.processEventsCalls, 0);
    if (at.isEmpty())
        QCOMPARE(fake.now, quint64(1000));
}

void TestFnctsSmall::clipboard_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("readout") << u"6, 6"_s;
    QTest::newRow("angle") << u"-45°"_s;
    QTest::newRow("empty") << QString();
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

    QTest::newRow("running program") << QCoreApplication::applicationFilePath() << true << true;
    QTest::newRow("program unknown") << QString() << true << false;
    QTest::newRow("program on no volume") << QCoreApplication::applicationFilePath() << false << false;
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
    QCOMPARE(fake.messages, activated ? QStringList()
                                      : QStringList{u"Error !\nPlease contact the authors.\n\nAppliAuPplan, CetteAppli = Nil"_s});
}

VEIL_TEST_MAIN(TestFnctsSmall)
#include "tst_fnctssmall.moc"
