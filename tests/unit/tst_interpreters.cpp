// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/Interpreters.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which programs run other code: their processes must never be taken for an application by the
// file they run.

class TestInterpreters : public QObject {
    Q_OBJECT
private slots:
    void shellNames();
    void interpreterNames_data();
    void interpreterNames();
    void scripts_data();
    void scripts();
};

void TestInterpreters::shellNames()
{
    // The input holds a comment line, a blank line, a path padded with spaces and two paths ending
    // in "sh". The expected list keeps "sh" once, in the order it first appears. It drops the "#"
    // lines, trims "  /bin/bash  " to "bash" and keeps only each path's last part, so
    // "/usr/local/bin/xonsh" gives "xonsh".
    const QString etcShells = u"# /etc/shells: valid login shells\n/bin/sh\n/usr/bin/sh\n  /bin/bash  \n\n"
                              u"/usr/bin/tmux\n# /bin/commented\n/usr/local/bin/xonsh\n"_s;
    QCOMPARE(Interpreters::shellNames(etcShells), (QStringList{u"sh"_s, u"bash"_s, u"tmux"_s, u"xonsh"_s}));
    // With no text at all there are no shells, not a list holding one empty name.
    QCOMPARE(Interpreters::shellNames(QString()), QStringList());
}

void TestInterpreters::interpreterNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("interpreter");

    // Names with a version after them (python3.11, perl5.36, tclsh8.6) still count. The false rows
    // show that matching is exact: "Bash" differs only in case, and "bashful" and "envoy" merely
    // start with a known name.
    const QList<std::pair<const char *, bool>> rows = {
        {"sh", true}, {"dash", true}, {"bash", true}, {"zsh", true}, {"fish", true}, {"busybox", true},
        {"env", true}, {"sudo", true}, {"pkexec", true}, {"setsid", true}, {"nohup", true},
        {"flatpak", true}, {"snap", true}, {"gio", true}, {"xdg-open", true}, {"node", true},
        {"java", true}, {"mono", true}, {"dotnet", true}, {"x-terminal-emulator", true},
        {"python3", true}, {"python3.11", true}, {"python", true}, {"perl", true}, {"perl5.36", true},
        {"ruby3.1", true}, {"wine", true}, {"wine64", true}, {"lua5.4", true}, {"php8.2", true},
        {"tclsh8.6", true}, {"wish8.6", true},
        // Only the name as it stands: case and neighbours count.
        {"veilometer-loupe", false}, {"xmag", false}, {"kmag", false}, {"Bash", false},
        {"bashful", false}, {"envoy", false}, {"big-python", false}, {"", false},
    };
    // QTest needs a row tag that is not empty, so the empty name is tagged "empty"; `*name` tests
    // the first character.
    for (const auto &[name, interpreter] : rows)
        QTest::newRow(*name ? name : "empty") << QString::fromLatin1(name) << interpreter;
    // xonsh is in no fixed row: it counts only because interpreterNames passes it as the extra
    // shell list.
    QTest::newRow("listed in /etc/shells") << u"xonsh"_s << true;
}

void TestInterpreters::interpreterNames()
{
    QFETCH(QString, name);
    QFETCH(bool, interpreter);
    // The second argument plays the part of what shellNames would return for /etc/shells.
    QCOMPARE(Interpreters::isInterpreterName(name, {u"xonsh"_s}), interpreter);
}

void TestInterpreters::scripts_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("script");

    QTest::newRow("shell script") << QByteArray("#!/bin/sh\n") << true;
    // A space after "#!" still marks a script, and so does a script run through env.
    QTest::newRow("through env") << QByteArray("#! /usr/bin/env python3\n") << true;
    QTest::newRow("ELF") << QByteArray("\x7f" "ELF\x02\x01") << false;
    QTest::newRow("comment only") << QByteArray("# notes\n") << false;
    // "#" alone, or "#" followed by anything but "!", is not a script; an empty head is not one
    // either.
    QTest::newRow("one byte") << QByteArray("#") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestInterpreters::scripts()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, script);
    QCOMPARE(Interpreters::isScript(head), script);
}

QTEST_GUILESS_MAIN(TestInterpreters)
#include "tst_interpreters.moc"
