// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/Language.h"

#include <QTest>

using Language::Choice;

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
};

// The columns follow the order passed to Language::choose: LC_ALL, LC_MESSAGES, LANG, LANGUAGE.
// French is the fallback for nothing set, for C and POSIX, and for any language other than
// English. LC_ALL outranks LC_MESSAGES, which outranks LANG. The LANGUAGE list is read in order,
// but only when the locale is not C.
void TestLanguage::choose_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("choice");
    // Choice is compared as an int so that the column can use a plain int type.
    const int fr = int(Choice::French), en = int(Choice::English);
    // clang-format off
    QTest::newRow("nothing set") << "" << "" << "" << "" << fr;
    QTest::newRow("C.UTF-8") << "" << "" << "C.UTF-8" << "" << fr;
    QTest::newRow("POSIX") << "" << "" << "POSIX" << "" << fr;
    QTest::newRow("en_US.UTF-8") << "" << "" << "en_US.UTF-8" << "" << en;
    QTest::newRow("en, no region") << "" << "" << "en" << "" << en;
    QTest::newRow("en_GB with modifier") << "" << "" << "en_GB.ISO-8859-15@euro" << "" << en;
    QTest::newRow("fr_FR") << "" << "" << "fr_FR.UTF-8" << "" << fr;
    QTest::newRow("another language keeps French") << "" << "" << "de_DE.UTF-8" << "" << fr;
    QTest::newRow("LC_MESSAGES over LANG") << "" << "en_US.UTF-8" << "fr_FR.UTF-8" << "" << en;
    // LC_ALL set to C.UTF-8 wins over English in both of the others, giving French.
    QTest::newRow("LC_ALL over both") << "C.UTF-8" << "en_US.UTF-8" << "en_US.UTF-8" << "" << fr;
    QTest::newRow("LC_ALL English") << "en_CA.UTF-8" << "fr_FR.UTF-8" << "" << "" << en;
    // "de" is not a known language, so it is skipped; "en_GB" is the first known entry, which
    // gives English.
    QTest::newRow("LANGUAGE list, first known wins") << "" << "" << "de_DE.UTF-8" << "de:en_GB:fr" << en;
    QTest::newRow("LANGUAGE French before English") << "" << "" << "en_US.UTF-8" << "fr:en" << fr;
    QTest::newRow("LANGUAGE ignored in the C locale") << "" << "" << "C" << "en_US" << fr;
    // When no entry in LANGUAGE is known, the choice falls back to the locale, here English from
    // LANG.
    QTest::newRow("LANGUAGE without a known entry") << "" << "" << "en_US.UTF-8" << "de:it" << en;
    // Only the language code itself counts: "es" starts with "e" but is not English.
    QTest::newRow("not English, only starting with e") << "" << "" << "es_ES.UTF-8" << "" << fr;
    // clang-format on
}

void TestLanguage::choose()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(int, choice);
    // The braced list must keep the order LC_ALL, LC_MESSAGES, LANG, LANGUAGE, matching the
    // columns.
    QCOMPARE(int(Language::choose({lcAll, lcMessages, lang, language})), choice);
}

QTEST_APPLESS_MAIN(TestLanguage)
#include "tst_language.moc"
