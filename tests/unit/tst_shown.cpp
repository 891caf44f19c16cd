// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Localisation.h"
#include "core/util/BuildLabel.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Texts as the user sees them: key signs of another keyboard and line breaks turned into what a
// Linux desktop shows; the build label and its shorter forms.
class TestShown : public QObject {
    Q_OBJECT
private slots:
    void keySigns_data();
    void keySigns();
    void tableKeepsItsTexts();
    void buildLabels_data();
    void buildLabels();
};

void TestShown::keySigns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("Option") << u"\u2325 - clic pour la supprimer"_s << u"Alt - clic pour la supprimer"_s;
    QTest::newRow("Command") << u"\u2318-Q"_s << u"Ctrl-Q"_s;
    QTest::newRow("both, twice, with a line break")
        << u"\u2325\u2318 et \u2325\rfin"_s << u"AltCtrl et Alt\nfin"_s;
    QTest::newRow("no sign") << u"Transparence"_s << u"Transparence"_s;
    // clang-format on
}

void TestShown::keySigns()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Localisation::shown(text), shown);
}

void TestShown::tableKeepsItsTexts()
{
    // The signs are changed where a text is shown, not in the table.
    QVERIFY(Localisation::Btn_ImgFond_HT().contains(QChar(0x2325)));
    QCOMPARE(Localisation::shown(Localisation::Btn_ImgFond_HT()),
             u"Sélectionne une image de fond\nAlt - clic pour la supprimer"_s);
    QCOMPARE(Localisation::shown(Localisation::ChBoxLoupe_HT()),
             u"Maintenez appuyée la touche Alt lors du clic pour choisir une autre application"_s);
}

void TestShown::buildLabels_data()
{
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QStringList>("labels");
    // clang-format off
    QTest::newRow("x86_64") << u"x86_64"_s
                            << QStringList{u"Linux x86_64."_s, u"Linux x64."_s, u"Linux\u2009x64."_s,
                                           u"Linux x64"_s, u"x64."_s};
    QTest::newRow("arm64") << u"arm64"_s
                           << QStringList{u"Linux arm64."_s, u"Linux ARM64."_s, u"Linux\u2009ARM64."_s,
                                          u"Linux ARM64"_s, u"ARM64."_s};
    // clang-format on
    // A name without a shorter form: no repeated entries.
    // clang-format off
    QTest::newRow("mips") << u"mips"_s
                          << QStringList{u"Linux mips."_s, u"Linux\u2009mips."_s, u"Linux mips"_s, u"mips."_s};
    // clang-format on
}

void TestShown::buildLabels()
{
    QFETCH(QString, cpu);
    QFETCH(QStringList, labels);
    QCOMPARE(::buildLabels(cpu), labels);
}

QTEST_GUILESS_MAIN(TestShown)
#include "tst_shown.moc"
