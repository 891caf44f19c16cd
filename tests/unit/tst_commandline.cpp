// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/app/CommandLine.h"
#include "VeilometerVersion.h"

#include <QTest>
#include <QTranslator>

using CommandLine::Outcome;

// Checks what CommandLine::parse decides for a list of arguments: the outcome kind, the exit
// status and the text. It also checks the display and platform values it passes on, and the texts
// it takes from a translator.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void displayAndPlatformReachTheCheck_data();
    void displayAndPlatformReachTheCheck();
    void translatorGivesTheTexts_data();
    void translatorGivesTheTexts();
};

namespace {
// Answers some keys of the command line's context, as a translation file would.
class KeyTranslator final : public QTranslator {
public:
    // Stands in for a translation file: it answers only the keys in m_known, and only in the
    // "CommandLine" context.
    explicit KeyTranslator(QStringList known) : m_known(std::move(known)) {}
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        const QString key = QString::fromLatin1(source);
        // An empty answer for any other key lets parse keep its built-in French text, as the
        // "partial" row shows.
        if (QByteArrayView(context) != "CommandLine" || !m_known.contains(key))
            return QString();
        // TryHelp keeps one %1 for the command name. Every other known key becomes "[%1 (key)]",
        // so Usage for "veilometer" reads "[veilometer (CommandLine.Usage)]".
        return key == u"CommandLine.TryHelp" ? u"[try %1]"_qs : u"[%1 ("_qs + key + u")]"_qs;
    }
    // Reports itself as not empty, though no file is loaded, because it answers from m_known.
    bool isEmpty() const override { return false; }

private:
    QStringList m_known;
};
} // namespace

void TestCommandLine::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    // A text that starts with "..." is matched as a substring by outcomes(); any other text must
    // match whole.
    QTest::addColumn<QString>("text"); // the whole text, or a part of it after "..."

    const QString path = QStringLiteral("/usr/bin/veilometer");
    // The version line is joined from string literals at compile time and ends in a newline.
    const QString version = QStringLiteral("Veilometer " VEILOMETER_VERSION "\n");
    // clang-format off
    QTest::newRow("nothing runs") << QStringList{path} << int(Outcome::Run) << 0 << QString();
    QTest::newRow("--version") << QStringList{path, "--version"} << int(Outcome::Print) << 0 << version;
    QTest::newRow("-v") << QStringList{path, "-v"} << int(Outcome::Print) << 0 << version;
    QTest::newRow("--help") << QStringList{path, "--help"} << int(Outcome::Print) << 0
                            << u"...Utilisation : veilometer [options]\n"_qs;
    // With both -v and -h the help is printed, which is recognised by its line for -v.
    QTest::newRow("-h wins over -v") << QStringList{path, "-v", "-h"} << int(Outcome::Print) << 0
                                     << QStringLiteral("...  -v, --version");
    // Qt's own options, "-style" with its value "fusion" and "-reverse", pass through to Run.
    QTest::newRow("Qt's own option") << QStringList{path, "-style", "fusion", "-reverse"} << int(Outcome::Run) << 0
                                     << QString();
    // An unknown option is named without its dashes, between French guillemets with no-break
    // spaces, and fails with status 2.
    QTest::newRow("unknown option")
        << QStringList{path, "--bogus"} << int(Outcome::Fail) << 2
        << u"veilometer: option inconnue \u00ab\u00a0bogus\u00a0\u00bb.\n"
           u"Essayez \u00ab\u00a0veilometer --help\u00a0\u00bb pour en savoir plus.\n"_qs;
    // clang-format on
    // clang-format off
    QTest::newRow("stray argument")
        << QStringList{path, "picture.png"} << int(Outcome::Fail) << 2
        << u"veilometer: argument inattendu \u00ab\u00a0picture.png\u00a0\u00bb.\n"
           u"Essayez \u00ab\u00a0veilometer --help\u00a0\u00bb pour en savoir plus.\n"_qs;
    // clang-format on
    // clang-format off
    QTest::newRow("missing value") << QStringList{path, "-display"} << int(Outcome::Fail) << 2
                                   << u"...valeur manquante apr\u00e8s \u00ab\u00a0-display\u00a0\u00bb."_qs;
    // The command is named by the last part of argv[0]: "./build/veilometer" gives "veilometer".
    QTest::newRow("command named as started") << QStringList{"./build/veilometer", "-x"} << int(Outcome::Fail) << 2
                                              << u"...\u00ab\u00a0veilometer --help\u00a0\u00bb"_qs;
    // clang-format on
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
    // On a failed substring check the whole text is printed.
    if (text.startsWith(QLatin1String("...")))
        QVERIFY2(outcome.text.contains(text.mid(3)), qPrintable(outcome.text));
    else
        QCOMPARE(outcome.text, text);
}

// The -platform and -display values are passed on in both forms, "-name value" and "--name=value".
void TestCommandLine::displayAndPlatformReachTheCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    // clang-format off
    QTest::newRow("none") << QStringList{"veilometer"} << QString() << QString();
    QTest::newRow("single dash") << QStringList{"veilometer", "-platform", "offscreen", "-display", ":3"}
                                 << "offscreen" << ":3";
    QTest::newRow("double dash, equals") << QStringList{"veilometer", "--display=host:1.0"} << QString() << "host:1.0";
    // clang-format on
}

void TestCommandLine::displayAndPlatformReachTheCheck()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    const Outcome outcome = CommandLine::parse(arguments);
    // These options must never stop the program from running.
    QCOMPARE(int(outcome.kind), int(Outcome::Run));
    QCOMPARE(outcome.platform, platform);
    QCOMPARE(outcome.display, display);
}

void TestCommandLine::translatorGivesTheTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("known");
    QTest::addColumn<QString>("text");
    // The five keys parse can ask for; "partial" knows only TryHelp.
    const QStringList all{"CommandLine.Usage", "CommandLine.UnknownOption", "CommandLine.MissingValue",
                          "CommandLine.UnexpectedArgument", "CommandLine.TryHelp"};
    // clang-format off
    QTest::newRow("help") << QStringList{"veilometer", "-h"} << all << u"[veilometer (CommandLine.Usage)]"_qs;
    // The unknown option comes without its dash ("q"), while the missing value keeps its dash
    // ("-platform"); the stray argument comes as it stands.
    QTest::newRow("unknown") << QStringList{"veilometer", "-q"} << all
                             << u"veilometer: [q (CommandLine.UnknownOption)]\n[try veilometer]\n"_qs;
    QTest::newRow("missing value") << QStringList{"veilometer", "-platform"} << all
                                   << u"veilometer: [-platform (CommandLine.MissingValue)]\n[try veilometer]\n"_qs;
    QTest::newRow("stray") << QStringList{"veilometer", "x"} << all
                           << u"veilometer: [x (CommandLine.UnexpectedArgument)]\n[try veilometer]\n"_qs;
    // clang-format on
    // A translation file without a text falls back to the French one.
    // clang-format off
    QTest::newRow("partial") << QStringList{"veilometer", "x"} << QStringList{"CommandLine.TryHelp"}
                             << u"veilometer: argument inattendu \u00ab\u00a0x\u00a0\u00bb.\n[try veilometer]\n"_qs;
    // clang-format on
}

void TestCommandLine::translatorGivesTheTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, known);
    QFETCH(QString, text);
    const KeyTranslator translator(known);
    // The translator is passed to parse directly, and the text is compared whole.
    QCOMPARE(CommandLine::parse(arguments, &translator).text, text);
}

// No application object is made, since parse is given its arguments and its translator directly.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
