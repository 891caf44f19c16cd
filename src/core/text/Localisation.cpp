// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Localisation.h"

#include <QCoreApplication>
#include <stdexcept>

namespace Localisation {

namespace {
// Passed with every key to QCoreApplication::translate, so a translator must list these texts
// under this one context for any of them to be found.
constexpr const char *Context = "Localisation";

// text() reaches the rows by position. The accessors below use fixed indices 0 to 50, each landing
// on the row whose key matches its name. A new row belongs at the end with a new accessor; adding
// or removing one earlier moves every later accessor onto another text. The third column is the
// built-in text, used when no translation exists. A carriage return in it becomes a line feed only
// through shown().
const Entry Table[] = {
    {"Menu_Preferences", "Localisation.Menu_Preferences", u"‡Préférences…"},
    {"Btn_AppFront_HT", "Localisation.Btn_AppFront_HT",
     u"‡Ramène ¿% au premier plan ou masque le voile\r⌥ - clic pour inverser voile plein écran ou fenêtre"},
    {"StTextVersion_HT", "Localisation.StTextVersion_HT", u"‡Cliquer pour vérifier les mises à jour…"},
    {"Txt_Attente", "Localisation.Txt_Attente", u"‡…"},
    {"Menu_Edit", "Localisation.Menu_Edit", u"‡Édition"},
    {"Menu_EditClear", "Localisation.Menu_EditClear", u"‡Effacer"},
    {"Menu_Fichier", "Localisation.Menu_Fichier", u"‡Fichier"},
    {"Menu_FichChLoupe", "Localisation.Menu_FichChLoupe", u"‡Choisir une application…"},
    {"ChBoxLoupe_HT", "Localisation.ChBoxLoupe_HT",
     u"‡Maintenez appuyée la touche ⌥ lors du clic pour choisir une autre application"},
    {"Txt_SelectApplic", "Localisation.Txt_SelectApplic", u"‡Sélectionnez une application :"},
    {"StTextNomProg_HT", "Localisation.StTextNomProg_HT",
     u"‡Cliquer pour aller sur le Site Web\r⌥ - clic pour envoyer un email"},
    {"ChBoxLoupe", "Localisation.ChBoxLoupe", u"‡Ouvrir Loupe"},
    {"StTextBuild_HT", "Localisation.StTextBuild_HT", u"‡Cliquer pour afficher la FAQ (Aide)"},
    {"StTextTaillRect_HT", "Localisation.StTextTaillRect_HT",
     u"‡Dimension de la forme, cliquer pour copier dans le presse-papiers"},
    {"SliderTransp_HT", "Localisation.SliderTransp_HT", u"‡Transparence"},
    {"Btn_Ok", "Localisation.Btn_Ok", u"‡Ok"},
    {"Txt_NotesInfos", "Localisation.Txt_NotesInfos",
     u"‡Veuillez sélectionner une application “Loupe” via le menu Fichier.\rUtilisez les bulles d'aide et lisez ma "
     u"page internet et la FAQ pour en savoir un peu plus sur ce petit logiciel."},
    {"Btn_FAQ", "Localisation.Btn_FAQ", u"‡FAQ"},
    {"Txt_SelectImgFond", "Localisation.Txt_SelectImgFond", u"‡Sélectionnez une image :"},
    {"Btn_ImgFond_HT", "Localisation.Btn_ImgFond_HT", u"‡Sélectionne une image de fond\r⌥ - clic pour la supprimer"},
    {"StTextDiagRect_HT", "Localisation.StTextDiagRect_HT", u"‡Diagonale, cliquer pour copier dans le presse-papiers"},
    {"StTextAngRect_HT", "Localisation.StTextAngRect_HT", u"‡Angle, cliquer pour copier dans le presse-papiers"},
    {"Txt_Ver_MaJ_impo", "Localisation.Txt_Ver_MaJ_impo",
     u"‡Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion internet ou "
     u"réessayer plus tard."},
    {"Txt_Ver_a_jour", "Localisation.Txt_Ver_a_jour", u"‡Cette version est à jour."},
    {"Btn_Historic", "Localisation.Btn_Historic", u"‡Historique"},
    {"Txt_Ver_Nouv", "Localisation.Txt_Ver_Nouv", u"‡Une nouvelle mise à jour est disponible."},
    {"Btn_SiteWeb", "Localisation.Btn_SiteWeb", u"‡Site Web"},
    {"Btn_Fermer", "Localisation.Btn_Fermer", u"‡Fermer"},
    {"Txt_LoupeImpo", "Localisation.Txt_LoupeImpo", u"‡Impossible de lancer «\u00A0¿%\u00A0»."},
    {"Txt_TaillePos", "Localisation.Txt_TaillePos", u"‡¿% à ¿%"},
    {"Menu_Couleur", "Localisation.Menu_Couleur", u"‡Couleur"},
    {"Menu_Etiquette", "Localisation.Menu_Etiquette", u"‡Étiquette"},
    {"Txt_CoulMagenta", "Localisation.Txt_CoulMagenta", u"‡Magenta"},
    {"Txt_CoulNoir", "Localisation.Txt_CoulNoir", u"‡Noir"},
    {"Txt_CoulBlanc", "Localisation.Txt_CoulBlanc", u"‡Blanc"},
    {"Txt_CoulRouge", "Localisation.Txt_CoulRouge", u"‡Rouge"},
    {"Txt_CoulCyan", "Localisation.Txt_CoulCyan", u"‡Cyan"},
    {"Txt_CoulAuto", "Localisation.Txt_CoulAuto", u"‡Automatique"},
    {"StTextCoordMouse_HT", "Localisation.StTextCoordMouse_HT",
     u"‡Position du pointeur dans le voile (x, y), en pixels"},
    {"StTextPCentTransp_HT", "Localisation.StTextPCentTransp_HT", u"‡Opacité du voile, en %"},
    {"Txt_UnitTaille", "Localisation.Txt_UnitTaille", u"‡Largeur, hauteur en pixels"},
    {"Txt_UnitDiag", "Localisation.Txt_UnitDiag", u"‡Longueur de la diagonale, en pixels"},
    {"Txt_UnitAngle", "Localisation.Txt_UnitAngle", u"‡Angle de la diagonale, en degrés depuis l'horizontale"},
    {"Menu_Unites", "Localisation.Menu_Unites", u"‡Unités"},
    {"Txt_UnitPixels", "Localisation.Txt_UnitPixels", u"‡Pixels"},
    {"Txt_UnitPoints", "Localisation.Txt_UnitPoints", u"‡Points"},
    {"StTextCoordMousePt_HT", "Localisation.StTextCoordMousePt_HT",
     u"‡Position du pointeur dans le voile (x, y), en points"},
    {"Txt_UnitTaillePt", "Localisation.Txt_UnitTaillePt", u"‡Largeur, hauteur en points"},
    {"Txt_UnitDiagPt", "Localisation.Txt_UnitDiagPt", u"‡Longueur de la diagonale, en points"},
    {"Menu_Espacement", "Localisation.Menu_Espacement", u"‡Espacement"},
    {"Txt_EspacImpo", "Localisation.Txt_EspacImpo", u"‡Impossible de lire l'écran sous le voile"},
};
// Counted from the array itself, so it follows the rows as they change. entries() reports it,
// while the accessors rely on their own fixed indices.
constexpr int TableSize = int(sizeof(Table) / sizeof(Table[0]));

// No bounds check: index must lie in 0 to TableSize - 1, which every accessor keeps with the
// current 51 rows.
QString text(int index) { return lookup(Table[index].key, Table[index].markedDefault); }
} // namespace

// Works for any key, in the table or not; a caller with its own key supplies its own marked
// default.
QString lookup(const char *key, QStringView markedDefault)
{
    // translate() hands the key back when no installed translator knows it.
    const QString translated = QCoreApplication::translate(Context, key);
    // A translation that equals the key exactly is taken as missing, and the built-in text is
    // used. The key is compared as Latin-1, which matches the plain ASCII keys of the table.
    if (translated != QLatin1String(key))
        return translated;
    QStringView fallback = markedDefault;
    // One QChar is dropped, and only when the text starts with the marker; a default without the
    // marker is returned whole.
    if (fallback.startsWith(DefaultMarker))
        fallback = fallback.mid(1);
    // toString copies the text, so callers get their own string, not a view into the table.
    return fallback.toString();
}

// count must point at writable storage. It receives the row count, and the returned pointer
// addresses the static table, valid for the program's lifetime and readable up to that count.
const Entry *entries(int *count)
{
    *count = TableSize;
    return Table;
}

// Every call goes through lookup again instead of caching, so a translator installed later takes
// effect on the next call.
QString Menu_Preferences() { return text(0); }
QString Btn_AppFront_HT() { return text(1); }
QString StTextVersion_HT() { return text(2); }
QString Txt_Attente() { return text(3); }
QString Menu_Edit() { return text(4); }
QString Menu_EditClear() { return text(5); }
QString Menu_Fichier() { return text(6); }
QString Menu_FichChLoupe() { return text(7); }
QString ChBoxLoupe_HT() { return text(8); }
QString Txt_SelectApplic() { return text(9); }
QString StTextNomProg_HT() { return text(10); }
QString ChBoxLoupe() { return text(11); }
QString StTextBuild_HT() { return text(12); }
QString StTextTaillRect_HT() { return text(13); }
QString SliderTransp_HT() { return text(14); }
QString Btn_Ok() { return text(15); }
QString Txt_NotesInfos() { return text(16); }
QString Btn_FAQ() { return text(17); }
QString Txt_SelectImgFond() { return text(18); }
QString Btn_ImgFond_HT() { return text(19); }
QString StTextDiagRect_HT() { return text(20); }
QString StTextAngRect_HT() { return text(21); }
QString Txt_Ver_MaJ_impo() { return text(22); }
QString Txt_Ver_a_jour() { return text(23); }
QString Btn_Historic() { return text(24); }
QString Txt_Ver_Nouv() { return text(25); }
QString Btn_SiteWeb() { return text(26); }
QString Btn_Fermer() { return text(27); }
QString Txt_LoupeImpo() { return text(28); }
QString Txt_TaillePos() { return text(29); }
QString Menu_Couleur() { return text(30); }
QString Menu_Etiquette() { return text(31); }
QString Txt_CoulMagenta() { return text(32); }
QString Txt_CoulNoir() { return text(33); }
QString Txt_CoulBlanc() { return text(34); }
QString Txt_CoulRouge() { return text(35); }
QString Txt_CoulCyan() { return text(36); }
QString Txt_CoulAuto() { return text(37); }
QString StTextCoordMouse_HT() { return text(38); }
QString StTextPCentTransp_HT() { return text(39); }
QString Txt_UnitTaille() { return text(40); }
QString Txt_UnitDiag() { return text(41); }
QString Txt_UnitAngle() { return text(42); }
QString Menu_Unites() { return text(43); }
QString Txt_UnitPixels() { return text(44); }
QString Txt_UnitPoints() { return text(45); }
QString StTextCoordMousePt_HT() { return text(46); }
QString Txt_UnitTaillePt() { return text(47); }
QString Txt_UnitDiagPt() { return text(48); }
QString Menu_Espacement() { return text(49); }
// The last accessor: 50 is TableSize - 1, so each row has exactly one accessor. A row added
// without one is reachable only through entries().
QString Txt_EspacImpo() { return text(50); }

// Takes its argument by value and edits that copy. lookup and the accessors return texts with the
// key symbols and carriage returns untouched, so a text is passed through here before it is
// displayed.
QString shown(QString text)
{
    // The texts name the keys of the keyboard they were written for; a Linux user presses Alt
    // for Option and Ctrl for Command.
    text.replace(QChar(0x2325), QLatin1String("Alt"));
    // Each symbol is replaced wherever it occurs in the text, not only at the start of a line.
    text.replace(QChar(0x2318), QLatin1String("Ctrl"));
    // Carriage returns become line feeds after the key names are replaced. QString::replace edits
    // text in place and returns it, so the edited copy is what comes back.
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString FracTexte(const QString &text, int n)
{
    // Empty pieces are kept, so marks at the ends or side by side still give one piece per gap. A
    // text with one mark gives two pieces, n = 1 the part before it and n = 2 the part after. A
    // text without a mark is a single piece, returned whole for n = 1.
    const QStringList pieces = text.split(InsertionMark.toString());
    // An out-of-range n throws instead of returning an empty string. Asking for piece 3 of a text
    // with one mark reports "piece 3 of 2", and n of 0 or below throws too.
    if (n < 1 || n > pieces.size())
        throw std::out_of_range("FracTexte: piece " + std::to_string(n) + " of " + std::to_string(pieces.size()));
    // Pieces are counted from 1, so the index is shifted down by one.
    return pieces.at(n - 1);
}

} // namespace Localisation
