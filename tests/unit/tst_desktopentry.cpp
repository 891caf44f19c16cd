// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/DesktopEntry.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Table-driven checks of two steps: execLine pulls the Exec value out of a desktop file's text,
// and command splits that value into a program and its arguments.
class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void execLine_data();
    void execLine();
    void command_data();
    void command();
};

// Each row pairs file text with the Exec value expected; a null QString stands for no Exec found.
void TestDesktopEntry::execLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("exec");

    // clang-format off
    QTest::newRow("plain") << u"[Desktop Entry]\nType=Application\nName=Loupe\nExec=loupe %U\n"_s
                           << u"loupe %U"_s;
    // Blanks on both sides of '=' and the carriage return are dropped from the value.
    QTest::newRow("spaces around =, CRLF") << u"[Desktop Entry]\r\nExec = loupe --big\r\n"_s
                                           << u"loupe --big"_s;
    // An Exec in an earlier action group is passed over; only the one under [Desktop Entry]
    // counts.
    QTest::newRow("only the main group") << u"[Desktop Action new]\nExec=other\n[Desktop Entry]\nExec=main\n"_s
                                         << u"main"_s;
    // A group header ends the main group, so the action's Exec is not taken and no Exec is found.
    QTest::newRow("action after main group") << u"[Desktop Entry]\nName=x\n[Desktop Action a]\nExec=other\n"_s
                                             << QString();
    // Exec[fr] is a different key, not one that replaces Exec.
    QTest::newRow("localised key is not Exec") << u"[Desktop Entry]\nExec[fr]=autre\nExec=main\n"_s
                                               << u"main"_s;
    QTest::newRow("TryExec is not Exec") << u"[Desktop Entry]\nTryExec=probe\nExec=main\n"_s
                                         << u"main"_s;
    QTest::newRow("comment") << u"[Desktop Entry]\n# Exec=commented\nExec=main\n"_s << u"main"_s;
    QTest::newRow("key file escapes") << u"[Desktop Entry]\nExec=a\\sb \"c\\\\\\\\d\"\n"_s
                                      << u"a b \"c\\\\d\""_s;
    // Without a group header, no key belongs to the main group.
    QTest::newRow("no group") << u"Exec=main\n"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // clang-format on
}

void TestDesktopEntry::execLine()
{
    QFETCH(QString, file);
    QFETCH(QString, exec);
    QCOMPARE(DesktopEntry::execLine(file), exec);
}

// Each row pairs an Exec value with the argument list expected.
void TestDesktopEntry::command_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("command");

    // clang-format off
    QTest::newRow("program only") << u"veilometer-loupe"_s << QStringList{u"veilometer-loupe"_s};
    // A field code standing alone as an argument drops the whole argument.
    QTest::newRow("field codes dropped") << u"prog %f %F %u %U %i %c %k --x"_s
                                         << QStringList{u"prog"_s, u"--x"_s};
    QTest::newRow("deprecated codes dropped") << u"prog %d %D %n %N %v %m"_s << QStringList{u"prog"_s};
    // Inside a larger argument only the code goes and the rest stays.
    QTest::newRow("code inside an argument") << u"prog --file=%f"_s
                                             << QStringList{u"prog"_s, u"--file="_s};
    // %% is a literal percent, so %%U yields the text %U, not a field code.
    QTest::newRow("percent literal") << u"prog 100%% %%U"_s
                                     << QStringList{u"prog"_s, u"100%"_s, u"%U"_s};
    QTest::newRow("quoted program with spaces") << u"\"/opt/My App/bin/prog\" --flag %U"_s
                                                << QStringList{u"/opt/My App/bin/prog"_s, u"--flag"_s};
    // Within double quotes a backslash before ", $, ` or another backslash leaves just that
    // character.
    QTest::newRow("escapes inside quotes") << u"prog \"a \\\"b\\\" \\$HOME \\`x\\` \\\\\""_s
                                           << QStringList{u"prog"_s, u"a \"b\" $HOME `x` \\"_s};
    // No shell runs: ;, | and > are ordinary arguments.
    QTest::newRow("shell characters stay plain") << u"prog ; rm -rf x | y > z"_s
                                                 << QStringList{u"prog"_s, u";"_s, u"rm"_s, u"-rf"_s,
                                                                u"x"_s, u"|"_s, u"y"_s, u">"_s, u"z"_s};
    // A quoted empty string is still an argument; the null QString here compares equal to it.
    QTest::newRow("empty quoted argument kept") << u"prog \"\" b"_s
                                                << QStringList{u"prog"_s, QString(), u"b"_s};
    QTest::newRow("runs of blanks") << u"  prog \t a   b  "_s << QStringList{u"prog"_s, u"a"_s, u"b"_s};
    QTest::newRow("nothing") << QString() << QStringList();
    // Dropping the only word leaves no program, so the list is empty.
    QTest::newRow("only a field code") << u"%U"_s << QStringList();
    // clang-format on
}

void TestDesktopEntry::command()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, command);
    QCOMPARE(DesktopEntry::command(exec), command);
}

// Runs with a QCoreApplication only.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
