// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/CommandLine.h"

#include "logic/Settings.h"
#include "VeilometerVersion.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace loupe {

namespace {

// The loupe's texts in both languages, French first.
struct Phrase {
    const char16_t *french;
    const char16_t *english;
    // Only Language::Choice::English picks the English text; every other choice gets French. With
    // no size given, fromUtf16 reads up to the literal's terminating zero.
    QString in(Language::Choice language) const
    {
        return QString::fromUtf16(language == Language::Choice::English ? english : french);
    }
};

// %1 is the command name and %2 the settings file name, both filled by helpText.
constexpr Phrase Help{u"Utilisation : %1 [options]\n"
                      u"Montre l'\u00e9cran autour du pointeur, agrandi pixel par pixel, avec la position du\n"
                      u"pointeur et la couleur du pixel central.\n"
                      u"\n"
                      u"Options :\n"
                      u"  -h, --help              Affiche cette aide et quitte.\n"
                      u"  -v, --version           Affiche la version et quitte.\n"
                      u"  -platform <nom>         Greffon de plateforme Qt \u00e0 utiliser (par d\u00e9faut : xcb).\n"
                      u"  -display <\u00e9cran>        \u00c9cran X \u00e0 ouvrir (par d\u00e9faut : $DISPLAY).\n"
                      u"Les autres options standard de Qt (-style, -reverse, ...) sont accept\u00e9es aussi.\n"
                      u"\n"
                      u"Touches :\n"
                      u"  Molette, + / -          grossissement (2 \u00e0 32)\n"
                      u"  Fl\u00e8ches                 d\u00e9place le pointeur d'un pixel (Maj : 10)\n"
                      u"  Espace                  fige ou lib\u00e8re la vue\n"
                      u"  Ctrl+C                  copie la couleur du pixel central (#RRGGBB)\n"
                      u"\n"
                      u"R\u00e9glages : $XDG_CONFIG_HOME/%2 (sinon ~/.config).\n",
                      u"Usage: %1 [options]\n"
                      u"Shows the screen around the pointer magnified pixel by pixel, with the pointer's\n"
                      u"position and the colour of the centre pixel.\n"
                      u"\n"
                      u"Options:\n"
                      u"  -h, --help              Show this help and exit.\n"
                      u"  -v, --version           Show the version and exit.\n"
                      u"  -platform <name>        Qt platform plugin to use (default: xcb).\n"
                      u"  -display <display>      X display to open (default: $DISPLAY).\n"
                      u"Qt's other standard options (-style, -reverse, ...) are accepted too.\n"
                      u"\n"
                      u"Keys:\n"
                      u"  Wheel, + / -            magnification (2 to 32)\n"
                      u"  Arrows                  move the pointer by one pixel (Shift: 10)\n"
                      u"  Space                   freeze or release the view\n"
                      u"  Ctrl+C                  copy the centre pixel's colour (#RRGGBB)\n"
                      u"\n"
                      u"Settings: $XDG_CONFIG_HOME/%2 (else ~/.config).\n"};
// Each error phrase has one placeholder, %1, for the option or argument at fault; the French
// guillemets are padded with no-break spaces.
constexpr Phrase UnknownOption{u"option inconnue \u00ab\u00a0%1\u00a0\u00bb.", u"unknown option '%1'."};
constexpr Phrase MissingValue{u"valeur manquante apr\u00e8s \u00ab\u00a0%1\u00a0\u00bb.", u"missing value after '%1'."};
constexpr Phrase UnexpectedArgument{u"argument inattendu \u00ab\u00a0%1\u00a0\u00bb.", u"unexpected argument '%1'."};
// Its %1 is the command name; failure adds this line after every error line.
constexpr Phrase TryHelp{u"Essayez \u00ab\u00a0%1 --help\u00a0\u00bb pour en savoir plus.",
                         u"Try '%1 --help' for more information."};

} // namespace

QString helpText(const QString &command, Language::Choice language)
{
    // The two-argument arg replaces %1 and %2 in a single pass, so a "%2" inside the command name
    // is left as it is.
    return Help.in(language).arg(command, SettingsFileName.toString());
}

CommandOutcome parseCommandLine(const QStringList &arguments, Language::Choice language)
{
    // Only the last path component of the program's path is shown, so "/usr/bin/veilometer-loupe"
    // gives "veilometer-loupe"; an empty list falls back to that name.
    const QString command =
        arguments.isEmpty() ? QStringLiteral("veilometer-loupe") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -display); this keeps them whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Both spellings name one option, and isSet answers for either.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});
    // These take a value, so "-platform xcb" is accepted as one option and "xcb" is not left over
    // as a positional argument; their values are never read here.
    for (const char *name : {"platform", "display", "style", "stylesheet", "platformtheme", "platformpluginpath",
                             "plugin", "qwindowgeometry", "qwindowtitle", "qwindowicon", "session", "name"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    // Qt's flag options, accepted without a value so that they do not count as unknown.
    for (const char *name : {"reverse", "nograb", "dograb", "sync", "widgetcount"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    // Returned as constructed when no failure was found and neither help nor version is set.
    CommandOutcome outcome;
    // For example, "veilometer-loupe: unknown option 'x'." followed by "Try 'veilometer-loupe
    // --help' for more information.", each ending in a newline, with exit status 2.
    const auto failure = [&](const QString &why) {
        outcome.kind = CommandOutcome::Fail;
        outcome.status = 2;
        outcome.text = command + QStringLiteral(": ") + why + QLatin1Char('\n') + TryHelp.in(language).arg(command)
                       + QLatin1Char('\n');
        return outcome;
    };
    if (!parser.parse(arguments)) {
        // Qt's own message would be in Qt's language; the parser fails on an unknown option or
        // on an option that wants a value and ends the list.
        if (!parser.unknownOptionNames().isEmpty())
            return failure(UnknownOption.in(language).arg(parser.unknownOptionNames().first()));
        // No unknown option means a value-taking option ended the list, so the last argument, dash
        // included, is the one named, as with a trailing "-display".
        return failure(MissingValue.in(language).arg(arguments.last()));
    }
    // Only the first stray argument is reported.
    if (!parser.positionalArguments().isEmpty())
        return failure(UnexpectedArgument.in(language).arg(parser.positionalArguments().first()));
    // Help wins when both help and version are given.
    if (parser.isSet(help)) {
        outcome.kind = CommandOutcome::Print;
        outcome.text = helpText(command, language);
    } else if (parser.isSet(version)) {
        outcome.kind = CommandOutcome::Print;
        // The version is joined to the literal at compile time, so VEILOMETER_VERSION has to be a
        // string literal.
        outcome.text = QStringLiteral("veilometer-loupe " VEILOMETER_VERSION "\n");
    }
    return outcome;
}

} // namespace loupe
