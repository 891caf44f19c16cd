// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/app/MenuBar1.h"
#include "gui/app/Translations.h"
#include "core/text/Localisation.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using Language::Choice;

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void englishTexts_data();
    void englishTexts();
    void everyEntryTranslatedKeepingItsMarks();
    void englishMenus();
    void frenchComesBack();
    void qtDialogsSpeakTheProgramsLanguage_data();
    void qtDialogsSpeakTheProgramsLanguage();
};

namespace {
// markedDefault carries one leading character before the French text; dropping it gives the text
// expected whenever French is installed.
QString frenchDefault(const Localisation::Entry &entry) { return entry.markedDefault.mid(1).toString(); }
} // namespace

// Reinstalls French after every test, so an English test never changes the language of the next
// one.
void TestTranslations::cleanup() { Translations::install(Choice::French); }

void TestTranslations::englishTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("english");
    // clang-format off
    QTest::newRow("menu") << "Menu_Fichier" << "File";
    QTest::newRow("check box") << "ChBoxLoupe" << "Open Magnifier";
    QTest::newRow("button") << "Btn_Ok" << "OK";
    QTest::newRow("prompt") << "Txt_SelectImgFond" << "Select a picture:";
    QTest::newRow("two lines, insertion mark")
        << "Btn_AppFront_HT"
        << u"Brings \u00BF% to the front or hides the veil\r\u2325 - click to switch the veil between full screen and window"_qs;
    QTest::newRow("placeholder") << "Txt_Attente" << u"\u2026"_qs;
    QTest::newRow("one line, insertion mark") << "Txt_LoupeImpo" << u"Cannot start \u201C\u00BF%\u201D."_qs;
    QTest::newRow("two insertion marks") << "Txt_TaillePos" << u"\u00BF% at \u00BF%"_qs;
    // clang-format on
}

void TestTranslations::englishTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, english);
    QVERIFY(Translations::install(Choice::English));
    int count = 0;
    const Localisation::Entry *table = Localisation::entries(&count);
    // A linear search by name; a name missing from the table falls through to QFAIL, so a renamed
    // entry fails instead of passing silently.
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(table[i].name)) {
            QCOMPARE(Localisation::lookup(table[i].key, table[i].markedDefault), english);
            return;
        }
    }
    QFAIL("no such entry");
}

void TestTranslations::everyEntryTranslatedKeepingItsMarks()
{
    QVERIFY(Translations::install(Choice::English));
    int count = 0;
    const Localisation::Entry *table = Localisation::entries(&count);
    const QString mark = Localisation::InsertionMark.toString();
    // Texts that read the same in both languages.
    const QStringList same = {QStringLiteral("Txt_Attente"),     QStringLiteral("Btn_FAQ"),
                              QStringLiteral("Txt_CoulMagenta"), QStringLiteral("Txt_CoulCyan"),
                              QStringLiteral("Txt_UnitPixels"),  QStringLiteral("Txt_UnitPoints")};
    for (int i = 0; i < count; ++i) {
        const QString french = frenchDefault(table[i]);
        const QString english = Localisation::lookup(table[i].key, table[i].markedDefault);
        const QByteArray where = table[i].name;
        // An English text beginning with DefaultMarker would mean lookup fell back to the marked
        // French default.
        QVERIFY2(!english.isEmpty() && english.at(0) != Localisation::DefaultMarker, where);
        // Only the listed entries may read the same in both languages.
        if (!same.contains(QLatin1String(table[i].name)))
            QVERIFY2(english != french, where + " is not translated");
        QVERIFY2(english.count(mark) == french.count(mark), where + " lost or gained an insertion mark");
        QVERIFY2(english.count(QLatin1Char('\r')) == french.count(QLatin1Char('\r')), where + " changed its lines");
    }
    // The one caller of FracTexte still finds the two pieces around the program's name.
    QCOMPARE(Localisation::FracTexte(Localisation::Btn_AppFront_HT(), 1), QStringLiteral("Brings "));
    QVERIFY(Localisation::FracTexte(Localisation::Btn_AppFront_HT(), 2).startsWith(QLatin1String(" to the front")));
}

void TestTranslations::englishMenus()
{
    QVERIFY(Translations::install(Choice::English));
    MenuBar1 bar; // built after the translation is in place, as at start-up
    QCOMPARE(bar.fileMenu()->title(), QStringLiteral("File"));
    QCOMPARE(bar.editMenu()->title(), QStringLiteral("Edit"));
    QCOMPARE(bar.chooseMagnifierItem()->text(), u"Choose an application\u2026"_qs);
    QCOMPARE(bar.preferencesItem()->text(), u"Preferences\u2026"_qs);
    QCOMPARE(bar.quitItem()->text(), QStringLiteral("Quit"));
    QCOMPARE(bar.clearItem()->text(), QStringLiteral("Clear"));
}

void TestTranslations::frenchComesBack()
{
    QVERIFY(Translations::install(Choice::English));
    // Switching back must restore every entry's French default, and a menu bar built afterwards
    // must read French again.
    QVERIFY(Translations::install(Choice::French));
    int count = 0;
    const Localisation::Entry *table = Localisation::entries(&count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(Localisation::lookup(table[i].key, table[i].markedDefault), frenchDefault(table[i]));
    MenuBar1 bar;
    QCOMPARE(bar.quitItem()->text(), QStringLiteral("Quitter"));
}

void TestTranslations::qtDialogsSpeakTheProgramsLanguage_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("cancel");
    // clang-format off
    QTest::newRow("French") << int(Choice::French) << "&Ouvrir" << "Annuler";
    QTest::newRow("English") << int(Choice::English) << "&Open" << "Cancel";
    // clang-format on
}

void TestTranslations::qtDialogsSpeakTheProgramsLanguage()
{
    QFETCH(int, choice);
    QFETCH(QString, open);
    QFETCH(QString, cancel);
    // install fails when Qt's own catalogue for the language cannot be loaded, hence the package
    // named in the message.
    QVERIFY2(Translations::install(Choice(choice)), "Qt's translations are missing (qt6-translations-l10n)");

    QFileDialog chooser;
    // A native dialog has no Qt child widgets; this option makes the dialog build its own,
    // including the button box looked up next.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    auto *buttons = chooser.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), open);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), cancel);

    QMessageBox box;
    // A message box draws on the same Qt translations, so its Cancel must read the same as the
    // file dialog's.
    box.setStandardButtons(QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
}

VEIL_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
