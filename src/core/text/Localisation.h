// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// The user-visible texts. Each accessor looks its text up afresh through Qt's translation
// system and falls back to the French default, never showing the default's marker.
namespace Localisation {

// Marks a default text; never shown.
inline constexpr QChar DefaultMarker = QChar(0x2021);
// Where a caller puts a value into a text.
inline constexpr QStringView InsertionMark = u"\u00BF%";

// Translation of key for the current language, or markedDefault without its marker.
QString lookup(const char *key, QStringView markedDefault);

QString Menu_Preferences();
QString Btn_AppFront_HT();
QString StTextVersion_HT();
QString Txt_Attente();
QString Menu_Edit();
QString Menu_EditClear();
QString Menu_Fichier();
QString Menu_FichChLoupe();
QString ChBoxLoupe_HT();
QString Txt_SelectApplic();
QString StTextNomProg_HT();
QString ChBoxLoupe();
QString StTextBuild_HT();
QString StTextTaillRect_HT();
QString SliderTransp_HT();
QString Btn_Ok();
QString Txt_NotesInfos();
QString Btn_FAQ();
QString Txt_SelectImgFond();
QString Btn_ImgFond_HT();
QString StTextDiagRect_HT();
QString StTextAngRect_HT();
QString Txt_Ver_MaJ_impo();
QString Txt_Ver_a_jour();
QString Btn_Historic();
QString Txt_Ver_Nouv();
QString Btn_SiteWeb();
QString Btn_Fermer();
// The magnifier could not be started; the file's name goes at the insertion mark.
QString Txt_LoupeImpo();
// The label beside the shape: its size at the first insertion mark, its top-left corner at the
// second.
QString Txt_TaillePos();
// The display choices of the Edit menu: the shape's colour and its label.
QString Menu_Couleur();
QString Menu_Etiquette();
QString Txt_CoulMagenta();
QString Txt_CoulNoir();
QString Txt_CoulBlanc();
QString Txt_CoulRouge();
QString Txt_CoulCyan();
QString Txt_CoulAuto();
// What each readout is and its unit; the unit line goes before the readout's own help.
QString StTextCoordMouse_HT();
QString StTextPCentTransp_HT();
QString Txt_UnitTaille();
QString Txt_UnitDiag();
QString Txt_UnitAngle();
// The units submenu of the Edit menu, and the readouts' unit lines when they show points.
QString Menu_Unites();
QString Txt_UnitPixels();
QString Txt_UnitPoints();
QString StTextCoordMousePt_HT();
QString Txt_UnitTaillePt();
QString Txt_UnitDiagPt();
// The Edit menu's spacing tool: measures the gaps and blocks under the pointer without a drag.
QString Menu_Espacement();
// The spacing tool's line on the veil where the screen beneath it cannot be read.
QString Txt_EspacImpo();

// The text as Qt's widgets show it: the classic carriage return becomes their line break, and
// the Option and Command key signs become the names of the keys a Linux user presses.
QString shown(QString text);

// Piece n (from 1) of text cut at every insertion mark. Throws std::out_of_range for a piece
// that does not exist.
QString FracTexte(const QString &text, int n);

struct Entry {
    const char *name;
    const char *key;
    QStringView markedDefault;
};
// The table in its own order, for tests and translators.
const Entry *entries(int *count);

} // namespace Localisation
