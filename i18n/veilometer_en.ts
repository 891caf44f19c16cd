<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Localisation</name>
    <message>
        <source>Localisation.Menu_Preferences</source>
        <extracomment>Préférences…</extracomment>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>Localisation.Btn_AppFront_HT</source>
        <extracomment>Ramène ¿% au premier plan ou masque le voile&#xd;⌥ - clic pour inverser voile plein écran ou fenêtre</extracomment>
        <translation>Brings ¿% to the front or hides the veil&#xd;⌥ - click to switch the veil between full screen and window</translation>
    </message>
    <message>
        <source>Localisation.StTextVersion_HT</source>
        <extracomment>Cliquer pour vérifier les mises à jour…</extracomment>
        <translation>Click to check for updates…</translation>
    </message>
    <message>
        <source>Localisation.Txt_Attente</source>
        <extracomment>…</extracomment>
        <translation>…</translation>
    </message>
    <message>
        <source>Localisation.Menu_Edit</source>
        <extracomment>Édition</extracomment>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Localisation.Menu_EditClear</source>
        <extracomment>Effacer</extracomment>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Localisation.Menu_Fichier</source>
        <extracomment>Fichier</extracomment>
        <translation>File</translation>
    </message>
    <message>
        <source>Localisation.Menu_FichChLoupe</source>
        <extracomment>Choisir une application…</extracomment>
        <translation>Choose an application…</translation>
    </message>
    <message>
        <source>Localisation.ChBoxLoupe_HT</source>
        <extracomment>Maintenez appuyée la touche ⌥ lors du clic pour choisir une autre application</extracomment>
        <translation>Hold down the ⌥ key while clicking to choose another application</translation>
    </message>
    <message>
        <source>Localisation.Txt_SelectApplic</source>
        <extracomment>Sélectionnez une application :</extracomment>
        <translation>Select an application:</translation>
    </message>
    <message>
        <source>Localisation.StTextNomProg_HT</source>
        <extracomment>Cliquer pour aller sur le Site Web&#xd;⌥ - clic pour envoyer un email</extracomment>
        <translation>Click to go to the web site&#xd;⌥ - click to send an e-mail</translation>
    </message>
    <message>
        <source>Localisation.ChBoxLoupe</source>
        <extracomment>Ouvrir Loupe</extracomment>
        <translation>Open Magnifier</translation>
    </message>
    <message>
        <source>Localisation.StTextBuild_HT</source>
        <extracomment>Cliquer pour afficher la FAQ (Aide)</extracomment>
        <translation>Click to show the FAQ (Help)</translation>
    </message>
    <message>
        <source>Localisation.StTextTaillRect_HT</source>
        <extracomment>Dimension de la forme, cliquer pour copier dans le presse-papiers</extracomment>
        <translation>Size of the shape, click to copy it to the clipboard</translation>
    </message>
    <message>
        <source>Localisation.SliderTransp_HT</source>
        <extracomment>Transparence</extracomment>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Localisation.Btn_Ok</source>
        <extracomment>Ok</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Localisation.Txt_NotesInfos</source>
        <extracomment>Veuillez sélectionner une application “Loupe” via le menu Fichier.&#xd;Utilisez les bulles d&apos;aide et lisez ma page internet et la FAQ pour en savoir un peu plus sur ce petit logiciel.</extracomment>
        <translation>Please choose a “Magnifier” application from the File menu.&#xd;Use the tooltips, and read my web page and the FAQ to learn a little more about this small program.</translation>
    </message>
    <message>
        <source>Localisation.Btn_FAQ</source>
        <extracomment>FAQ</extracomment>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Localisation.Txt_SelectImgFond</source>
        <extracomment>Sélectionnez une image :</extracomment>
        <translation>Select a picture:</translation>
    </message>
    <message>
        <source>Localisation.Btn_ImgFond_HT</source>
        <extracomment>Sélectionne une image de fond&#xd;⌥ - clic pour la supprimer</extracomment>
        <translation>Chooses a background picture&#xd;⌥ - click to remove it</translation>
    </message>
    <message>
        <source>Localisation.StTextDiagRect_HT</source>
        <extracomment>Diagonale, cliquer pour copier dans le presse-papiers</extracomment>
        <translation>Diagonal, click to copy it to the clipboard</translation>
    </message>
    <message>
        <source>Localisation.StTextAngRect_HT</source>
        <extracomment>Angle, cliquer pour copier dans le presse-papiers</extracomment>
        <translation>Angle, click to copy it to the clipboard</translation>
    </message>
    <message>
        <source>Localisation.Txt_Ver_MaJ_impo</source>
        <extracomment>Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion internet ou réessayer plus tard.</extracomment>
        <translation>Updates cannot be checked at the moment; please check your internet connection or try again later.</translation>
    </message>
    <message>
        <source>Localisation.Txt_Ver_a_jour</source>
        <extracomment>Cette version est à jour.</extracomment>
        <translation>This version is up to date.</translation>
    </message>
    <message>
        <source>Localisation.Btn_Historic</source>
        <extracomment>Historique</extracomment>
        <translation>History</translation>
    </message>
    <message>
        <source>Localisation.Txt_Ver_Nouv</source>
        <extracomment>Une nouvelle mise à jour est disponible.</extracomment>
        <translation>A new update is available.</translation>
    </message>
    <message>
        <source>Localisation.Btn_SiteWeb</source>
        <extracomment>Site Web</extracomment>
        <translation>Web Site</translation>
    </message>
    <message>
        <source>Localisation.Btn_Fermer</source>
        <extracomment>Fermer</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>Localisation.Txt_LoupeImpo</source>
        <extracomment>Impossible de lancer « ¿% ».</extracomment>
        <translation>Cannot start “¿%”.</translation>
    </message>
    <message>
        <source>Localisation.Txt_TaillePos</source>
        <extracomment>¿% à ¿%</extracomment>
        <translation>¿% at ¿%</translation>
    </message>
    <message>
        <source>Localisation.Menu_Couleur</source>
        <extracomment>Couleur</extracomment>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Localisation.Menu_Etiquette</source>
        <extracomment>Étiquette</extracomment>
        <translation>Label</translation>
    </message>
    <message>
        <source>Localisation.Txt_CoulMagenta</source>
        <extracomment>Magenta</extracomment>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Localisation.Txt_CoulNoir</source>
        <extracomment>Noir</extracomment>
        <translation>Black</translation>
    </message>
    <message>
        <source>Localisation.Txt_CoulBlanc</source>
        <extracomment>Blanc</extracomment>
        <translation>White</translation>
    </message>
    <message>
        <source>Localisation.Txt_CoulRouge</source>
        <extracomment>Rouge</extracomment>
        <translation>Red</translation>
    </message>
    <message>
        <source>Localisation.Txt_CoulCyan</source>
        <extracomment>Cyan</extracomment>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Localisation.Txt_CoulAuto</source>
        <extracomment>Automatique</extracomment>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Localisation.StTextCoordMouse_HT</source>
        <extracomment>Position du pointeur dans le voile (x, y), en pixels</extracomment>
        <translation>Pointer position in the veil (x, y), in pixels</translation>
    </message>
    <message>
        <source>Localisation.StTextPCentTransp_HT</source>
        <extracomment>Opacité du voile, en %</extracomment>
        <translation>Veil opacity, in %</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitTaille</source>
        <extracomment>Largeur, hauteur en pixels</extracomment>
        <translation>Width, height in pixels</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitDiag</source>
        <extracomment>Longueur de la diagonale, en pixels</extracomment>
        <translation>Length of the diagonal, in pixels</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitAngle</source>
        <extracomment>Angle de la diagonale, en degrés depuis l&apos;horizontale</extracomment>
        <translation>Angle of the diagonal, in degrees from the horizontal</translation>
    </message>
    <message>
        <source>Localisation.Menu_Unites</source>
        <extracomment>Unités</extracomment>
        <translation>Units</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitPixels</source>
        <extracomment>Pixels</extracomment>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitPoints</source>
        <extracomment>Points</extracomment>
        <translation>Points</translation>
    </message>
    <message>
        <source>Localisation.StTextCoordMousePt_HT</source>
        <extracomment>Position du pointeur dans le voile (x, y), en points</extracomment>
        <translation>Pointer position in the veil (x, y), in points</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitTaillePt</source>
        <extracomment>Largeur, hauteur en points</extracomment>
        <translation>Width, height in points</translation>
    </message>
    <message>
        <source>Localisation.Txt_UnitDiagPt</source>
        <extracomment>Longueur de la diagonale, en points</extracomment>
        <translation>Length of the diagonal, in points</translation>
    </message>
    <message>
        <source>Localisation.Menu_Espacement</source>
        <extracomment>Espacement</extracomment>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>Localisation.Txt_EspacImpo</source>
        <extracomment>Impossible de lire l&apos;écran sous le voile</extracomment>
        <translation>Cannot read the screen beneath the veil</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>CommandLine.Usage</source>
        <extracomment>Utilisation : %1 [options]
Mesure ce qui est à l'écran : tirez dans le voile translucide pour tracer un rectangle ;
le panneau flottant donne sa taille, sa diagonale et son angle.

Options :
  -h, --help              Affiche cette aide et quitte.
  -v, --version           Affiche la version et quitte.
  -platform &lt;nom&gt;         Greffon de plateforme Qt à utiliser (par défaut : xcb).
  -display &lt;écran&gt;        Écran X à ouvrir (par défaut : $DISPLAY).
Les autres options standard de Qt (-style, -reverse, ...) sont acceptées aussi.

Les réglages sont gardés dans $XDG_CONFIG_HOME/Veilometer Prefs.txt (sinon ~/.config).
</extracomment>
        <translation>Usage: %1 [options]
Measure things on the screen: drag in the translucent veil to draw a rectangle;
the floating panel shows its size, diagonal and angle.

Options:
  -h, --help              Show this help and exit.
  -v, --version           Show the version and exit.
  -platform &lt;name&gt;        Qt platform plugin to use (default: xcb).
  -display &lt;display&gt;      X display to open (default: $DISPLAY).
Qt's other standard options (-style, -reverse, ...) are accepted too.

Settings are kept in $XDG_CONFIG_HOME/Veilometer Prefs.txt (else ~/.config).
</translation>
    </message>
    <message>
        <source>CommandLine.UnknownOption</source>
        <extracomment>option inconnue « %1 ».</extracomment>
        <translation>unknown option '%1'.</translation>
    </message>
    <message>
        <source>CommandLine.MissingValue</source>
        <extracomment>valeur manquante après « %1 ».</extracomment>
        <translation>missing value after '%1'.</translation>
    </message>
    <message>
        <source>CommandLine.UnexpectedArgument</source>
        <extracomment>argument inattendu « %1 ».</extracomment>
        <translation>unexpected argument '%1'.</translation>
    </message>
    <message>
        <source>CommandLine.TryHelp</source>
        <extracomment>Essayez « %1 --help » pour en savoir plus.</extracomment>
        <translation>Try '%1 --help' for more information.</translation>
    </message>
</context>
</TS>
