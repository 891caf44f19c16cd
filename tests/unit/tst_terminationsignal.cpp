// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/TerminationSignal.h"

#include <QTest>

#include <csignal>

// A signal that asks the program to end becomes a call on the event loop, never a call made
// from inside the signal handler.
class TestTerminationSignal : public QObject {
    Q_OBJECT

private slots:
    void runsOnTheEventLoop_data();
    void runsOnTheEventLoop();
    void latestHandlerRuns();
};

void TestTerminationSignal::runsOnTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("count");
    // clang-format off
    QTest::newRow("SIGTERM") << SIGTERM << 1;
    QTest::newRow("SIGINT") << SIGINT << 1;
    QTest::newRow("SIGHUP, a closed terminal") << SIGHUP << 1;
    QTest::newRow("three SIGTERMs") << SIGTERM << 3;
    // clang-format on
}

void TestTerminationSignal::runsOnTheEventLoop()
{
    QFETCH(int, signal);
    QFETCH(int, count);
    int calls = 0;
    shared::onTerminationSignal([&calls] { ++calls; });
    for (int i = 0; i < count; ++i)
        QCOMPARE(std::raise(signal), 0);
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, count);
    // Nothing more is queued behind them.
    QTest::qWait(50);
    QCOMPARE(calls, count);
}

void TestTerminationSignal::latestHandlerRuns()
{
    int first = 0;
    int second = 0;
    shared::onTerminationSignal([&first] { ++first; });
    shared::onTerminationSignal([&second] { ++second; });
    QCOMPARE(std::raise(SIGTERM), 0);
    QTRY_COMPARE(second, 1);
    QCOMPARE(first, 0);
}

QTEST_GUILESS_MAIN(TestTerminationSignal)
#include "tst_terminationsignal.moc"
