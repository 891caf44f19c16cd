// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Localisation.h"

#include <QSet>
#include <QTest>
#include <QTranslator>
#include <stdexcept>

class TestLocalisation : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void tableIsComplete();
    void fracTexte_data();
    void fracTexte();
    void fracTexteOutOfRange();
    void translationWins();
};

void TestLocalisation::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    using namespace Localisation;
    // clang-format off
    QTest::newRow("Menu_Preferences") << Menu_Preferences() << u"Préférences\u2026"_qs;
    // This text holds one mark, so FracTexte gives it exactly two pieces; asking for piece 3
    // throws.
    QTest::newRow("Btn_AppFront_HT") << Btn_AppFront_HT()
                                     << u"Ramène \u00BF% au premier plan ou masque le voile\r"
                                        u"\u2325 - clic pour inverser voile plein écran ou fenêtre"_qs;
    // clang-format on
    // clang-format off
    QTest::newRow("StTextVersion_HT") << StTextVersion_HT() << u"Cliquer pour vérifier les mises à jour\u2026"_qs;
    // The waiting text is nothing but an ellipsis.
    QTest::newRow("Txt_Attente") << Txt_Attente() << u"\u2026"_qs;
    QTest::newRow("Menu_Edit") << Menu_Edit() << u"Édition"_qs;
    QTest::newRow("Menu_EditClear") << Menu_EditClear() << u"Effacer"_qs;
    QTest::newRow("Menu_Fichier") << Menu_Fichier() << u"Fichier"_qs;
    QTest::newRow("Menu_FichChLoupe") << Menu_FichChLoupe() << u"Choisir une application\u2026"_qs;
    QTest::newRow("ChBoxLoupe_HT") << ChBoxLoupe_HT()
                                   << u"Maintenez appuyée la touche \u2325 lors du clic pour choisir une autre application"_qs;
    QTest::newRow("Txt_SelectApplic") << Txt_SelectApplic() << u"Sélectionnez une application :"_qs;
    QTest::newRow("StTextNomProg_HT") << StTextNomProg_HT()
                                      << u"Cliquer pour aller sur le Site Web\r\u2325 - clic pour envoyer un email"_qs;
    QTest::newRow("ChBoxLoupe") << ChBoxLoupe() << u"Ouvrir Loupe"_qs;
    QTest::newRow("StTextBuild_HT") << StTextBuild_HT() << u"Cliquer pour afficher la FAQ (Aide)"_qs;
    QTest::newRow("StTextTaillRect_HT") << StTextTaillRect_HT()
                                        << u"Dimension de la forme, cliquer pour copier dans le presse-papiers"_qs;
    QTest::newRow("SliderTransp_HT") << SliderTransp_HT() << u"Transparence"_qs;
    QTest::newRow("Btn_Ok") << Btn_Ok() << u"Ok"_qs;
    QTest::newRow("Txt_NotesInfos")
        << Txt_NotesInfos()
        << u"Veuillez sélectionner une application \u201CLoupe\u201D via le menu Fichier.\rUtilisez les bulles "
           u"d'aide et lisez ma page internet et la FAQ pour en savoir un peu plus sur ce petit logiciel."_qs;
    // clang-format on
    // clang-format off
    QTest::newRow("Btn_FAQ") << Btn_FAQ() << u"FAQ"_qs;
    QTest::newRow("Txt_SelectImgFond") << Txt_SelectImgFond() << u"Sélectionnez une image :"_qs;
    QTest::newRow("Btn_ImgFond_HT") << Btn_ImgFond_HT()
                                    << u"Sélectionne une image de fond\r\u2325 - clic pour la supprimer"_qs;
    QTest::newRow("StTextDiagRect_HT") << StTextDiagRect_HT()
                                       << u"Diagonale, cliquer pour copier dans le presse-papiers"_qs;
    QTest::newRow("StTextAngRect_HT") << StTextAngRect_HT() << u"Angle, cliquer pour copier dans le presse-papiers"_qs;
    QTest::newRow("Txt_Ver_MaJ_impo") << Txt_Ver_MaJ_impo()
                                      << u"Impossible de vérifier les mises à jour pour le moment, veuillez vérifier "
                                         u"votre connexion internet ou réessayer plus tard."_qs;
    // clang-format on
    // clang-format off
    QTest::newRow("Txt_Ver_a_jour") << Txt_Ver_a_jour() << u"Cette version est à jour."_qs;
    QTest::newRow("Btn_Historic") << Btn_Historic() << u"Historique"_qs;
    QTest::newRow("Txt_Ver_Nouv") << Txt_Ver_Nouv() << u"Une nouvelle mise à jour est disponible."_qs;
    QTest::newRow("Btn_SiteWeb") << Btn_SiteWeb() << u"Site Web"_qs;
    QTest::newRow("Btn_Fermer") << Btn_Fermer() << u"Fermer"_qs;
    // Here the mark sits between non-breaking spaces inside guillemets.
    QTest::newRow("Txt_LoupeImpo") << Txt_LoupeImpo() << u"Impossible de lancer «\u00A0\u00BF%\u00A0»."_qs;
    // Two marks split this text into three pieces.
    QTest::newRow("Txt_TaillePos") << Txt_TaillePos() << u"\u00BF% à \u00BF%"_qs;
    QTest::newRow("Txt_EspacImpo") << Txt_EspacImpo() << u"Impossible de lire l'écran sous le voile"_qs;
    // clang-format on
}

void TestLocalisation::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
    // Every stored default opens with DefaultMarker, so an accessor must strip it; a result that
    // still starts with it would show the marker leaking out.
    QVERIFY(!actual.startsWith(Localisation::DefaultMarker));
}

void TestLocalisation::tableIsComplete()
{
    int count = 0;
    // entries() returns the table and writes its length through the pointer.
    const Localisation::Entry *entries = Localisation::entries(&count);
    // This count has to change whenever an entry is added to the table or taken out of it.
    QCOMPARE(count, 51);
    QSet<QString> keys;
    for (int i = 0; i < count; ++i) {
        const QString key = QLatin1String(entries[i].key);
        // Each key must equal "Localisation." plus the entry's name. FakeTranslator looks for this
        // same form as its source text.
        QCOMPARE(key, QStringLiteral("Localisation.") + QLatin1String(entries[i].name));
        QVERIFY2(entries[i].markedDefault.startsWith(Localisation::DefaultMarker), entries[i].name);
        // The marker opens every default and occurs nowhere else.
        QCOMPARE(entries[i].markedDefault.count(Localisation::DefaultMarker), 1);
        keys.insert(key);
    }
    // If any two keys were the same, the set would be smaller than count.
    QCOMPARE(keys.size(), count);
}

void TestLocalisation::fracTexte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("piece");
    // clang-format off
    QTest::newRow("no mark, whole text") << "abc" << 1 << "abc";
    QTest::newRow("empty text") << "" << 1 << "";
    QTest::newRow("before the mark") << u"a \u00BF% b"_qs << 1 << "a ";
    QTest::newRow("after the mark") << u"a \u00BF% b"_qs << 2 << " b";
    QTest::newRow("mark first: empty first piece") << u"\u00BF%x"_qs << 1 << "";
    QTest::newRow("mark last: empty last piece") << u"x\u00BF%"_qs << 2 << "";
    // "a", "b" and "c" are pieces 1 to 3, so n = 3 gives "c".
    QTest::newRow("two marks") << u"a\u00BF%b\u00BF%c"_qs << 3 << "c";
    QTest::newRow("adjacent marks") << u"a\u00BF%\u00BF%c"_qs << 2 << "";
    QTest::newRow("inverted ? alone is no mark") << u"a\u00BFb%c"_qs << 1 << u"a\u00BFb%c"_qs;
    QTest::newRow("front button, piece 2")
        << Localisation::Btn_AppFront_HT() << 2
        << u" au premier plan ou masque le voile\r\u2325 - clic pour inverser voile plein écran ou fenêtre"_qs;
    // clang-format on
}

void TestLocalisation::fracTexte()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, piece);
    QCOMPARE(Localisation::FracTexte(text, n), piece);
}

// An n below 1, or above the number of pieces, throws std::out_of_range. "abc" has one piece, so 0
// and 2 both throw.
void TestLocalisation::fracTexteOutOfRange()
{
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Localisation::FracTexte(QStringLiteral("abc"), 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Localisation::FracTexte(QStringLiteral("abc"), 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Localisation::FracTexte(Localisation::Btn_AppFront_HT(), 3));
}

// A translator installed for the user's language replaces the French text.
class FakeTranslator : public QTranslator {
public:
    // A non-empty string is returned only for the Btn_Ok key in the "Localisation" context; every
    // other lookup returns empty.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (QByteArray(context) == "Localisation" && QByteArray(sourceText) == "Localisation.Btn_Ok")
            return QStringLiteral("OK");
        return {};
    }
    // An unloaded QTranslator reports itself empty, and this one has no file loaded.
    bool isEmpty() const override { return false; }
};

void TestLocalisation::translationWins()
{
    // The application keeps only a pointer to an installed translator, so this one on the stack is
    // removed before it goes out of scope.
    FakeTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(Localisation::Btn_Ok(), QStringLiteral("OK"));
    // Btn_FAQ has no translation, and still yields its French default rather than its key.
    QCOMPARE(Localisation::Btn_FAQ(), QStringLiteral("FAQ"));
    QCoreApplication::removeTranslator(&translator);
    // Once the translator is removed, the French default comes back.
    QCOMPARE(Localisation::Btn_Ok(), QStringLiteral("Ok"));
}

QTEST_GUILESS_MAIN(TestLocalisation)
#include "tst_localisation.moc"
