// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/app/CommandLine.h"
#include "VeilometerVersion.h"

#include <QTest>

using CommandLine::Outcome;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void displayAndPlatformReachTheCheck_data();
    void displayAndPlatformReachTheCheck();
};

void TestCommandLine::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");  // the whole text, or a part of it after "..."

    const QString path = QStringLiteral("/usr/bin/veilometer");
    const QString version = QStringLiteral("Veilometer " VEILOMETER_VERSION "\n");
    QTest::newRow("nothing runs") << QStringList{path} << int(Outcome::Run) << 0 << QString();
    QTest::newRow("--version") << QStringList{path, "--version"} << int(Outcome::Print) << 0 << version;
    QTest::newRow("-v") << QStringList{path, "-v"} << int(Outcome::Print) << 0 << version;
    QTest::newRow("--help") << QStringList{path, "--help"} << int(Outcome::Print) << 0
                            << QStringLiteral("...Usage: veilometer [options]\n");
    QTest::newRow("-h wins over -v") << QStringList{path, "-v", "-h"} << int(Outcome::Print) << 0
                                     << QStringLiteral("...  -v, --version");
    QTest::newRow("Qt's own option") << QStringList{path, "-style", "fusion", "-reverse"} << int(Outcome::Run) << 0
                                     << QString();
    QTest::newRow("unknown option")
        << QStringList{path, "--bogus"} << int(Outcome::Fail) << 2
        << QStringLiteral("veilometer: Unknown option 'bogus'.\nTry 'veilometer --help' for more information.\n");
    QTest::newRow("stray argument")
        << QStringList{path, "picture.png"} << int(Outcome::Fail) << 2
        << QStringLiteral("veilometer: unexpected argument 'picture.png'.\nTry 'veilometer --help' for more information.\n");
    QTest::newRow("missing value") << QStringList{path, "-display"} << int(Outcome::Fail) << 2
                                   << QStringLiteral("...Missing value after '-display'.");
    QTest::newRow("command named as started") << QStringList{"./build/veilometer", "-x"} << int(Outcome::Fail) << 2
                                              << QStringLiteral("...Try 'veilometer --help'");
}

void TestCommandLine::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, text);
    const Outcome outcome = CommandLine::parse(arguments);
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.status, status);
    if (text.startsWith(QLatin1String("...")))
        QVERIFY2(outcome.text.contains(text.mid(3)), qPrintable(outcome.text));
    else
        QCOMPARE(outcome.text, text);
}

void TestCommandLine::displayAndPlatformReachTheCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::newRow("none") << QStringList{"veilometer"} << QString() << QString();
    QTest::newRow("single dash") << QStringList{"veilometer", "-platform", "offscreen", "-display", ":3"}
                                 << "offscreen" << ":3";
    QTest::newRow("double dash, equals") << QStringList{"veilometer", "--display=host:1.0"} << QString() << "host:1.0";
}

void TestCommandLine::displayAndPlatformReachTheCheck()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    const Outcome outcome = CommandLine::parse(arguments);
    QCOMPARE(int(outcome.kind), int(Outcome::Run));
    QCOMPARE(outcome.platform, platform);
    QCOMPARE(outcome.display, display);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
