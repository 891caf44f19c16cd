// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/app/CommandLine.h"
#include "VeilometerVersion.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTranslator>

namespace CommandLine {

namespace {
// The name printed by --version before the version number.
const QString ProgramName = QStringLiteral("Veilometer");

// The context every text is looked up under in the translation file, with the Text's key as its
// source.
constexpr const char *Context = "CommandLine";

// The texts in French, the program's own; the translation file gives them in English.
struct Text {
    // The lookup key in the translation file, not a text shown to the user.
    const char *key;
    const char16_t *french;
};
// %1 is the command as the user typed its file name.
constexpr Text
    Usage{"CommandLine.Usage",
          u"Utilisation : %1 [options]\n"
          u"Mesure ce qui est \u00e0 l'\u00e9cran : tirez dans le voile translucide pour tracer un rectangle ;\n"
          u"le panneau flottant donne sa taille, sa diagonale et son angle.\n"
          u"\n"
          u"Options :\n"
          u"  -h, --help              Affiche cette aide et quitte.\n"
          u"  -v, --version           Affiche la version et quitte.\n"
          u"  -platform <nom>         Greffon de plateforme Qt \u00e0 utiliser (par d\u00e9faut : xcb).\n"
          u"  -display <\u00e9cran>        \u00c9cran X \u00e0 ouvrir (par d\u00e9faut : $DISPLAY).\n"
          u"Les autres options standard de Qt (-style, -reverse, ...) sont accept\u00e9es aussi.\n"
          u"\n"
          u"Les r\u00e9glages sont gard\u00e9s dans $XDG_CONFIG_HOME/Veilometer Prefs.txt (sinon ~/.config).\n"};
constexpr Text UnknownOption{"CommandLine.UnknownOption", u"option inconnue \u00ab\u00a0%1\u00a0\u00bb."};
constexpr Text MissingValue{"CommandLine.MissingValue", u"valeur manquante apr\u00e8s \u00ab\u00a0%1\u00a0\u00bb."};
constexpr Text UnexpectedArgument{"CommandLine.UnexpectedArgument", u"argument inattendu \u00ab\u00a0%1\u00a0\u00bb."};
constexpr Text TryHelp{"CommandLine.TryHelp", u"Essayez \u00ab\u00a0%1 --help\u00a0\u00bb pour en savoir plus."};

// The French text is used when there is no translator or the translation file has no entry for the
// key (an empty result).
QString text(const Text &t, const QTranslator *translator)
{
    if (translator) {
        const QString translated = translator->translate(Context, t.key);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf16(t.french);
}
} // namespace

Outcome parse(const QStringList &arguments, const QTranslator *translator)
{
    // Only the file name of the program's path, so messages show the command, not a full path; an
    // empty list gives "veilometer".
    const QString command =
        arguments.isEmpty() ? QStringLiteral("veilometer") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -display); this keeps them whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // The values are returned as given; nothing here checks the platform or display names.
    const QCommandLineOption platform(QStringLiteral("platform"), QString(), QStringLiteral("name"));
    const QCommandLineOption display(QStringLiteral("display"), QString(), QStringLiteral("display"));
    parser.addOptions({help, version, platform, display});
    // Qt's other standard options go on to the application object, which takes them.
    for (const char *name : {"style", "stylesheet", "platformtheme", "platformpluginpath", "plugin", "qwindowgeometry",
                             "qwindowtitle", "qwindowicon", "session", "name"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    // Qt's standard options that take no value.
    for (const char *name : {"reverse", "nograb", "dograb", "sync", "widgetcount"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    Outcome outcome;
    // Every failure exits with status 2 and two lines. Example: "veilometer: option inconnue « -x
    // »." then "Essayez « veilometer --help » pour en savoir plus."
    const auto failure = [&](const QString &why) {
        outcome.kind = Outcome::Fail;
        outcome.status = 2;
        outcome.text = command + QStringLiteral(": ") + why + QLatin1Char('\n') + text(TryHelp, translator).arg(command)
                       + QLatin1Char('\n');
        return outcome;
    };
    if (!parser.parse(arguments)) {
        // Qt's own message would be in Qt's language; the parser fails on an unknown option or
        // on an option that wants a value and ends the list.
        if (!parser.unknownOptionNames().isEmpty())
            return failure(text(UnknownOption, translator).arg(parser.unknownOptionNames().first()));
        // No unknown option left, so the failure is a value missing at the end: the last argument
        // names the option, as in "veilometer -display".
        return failure(text(MissingValue, translator).arg(arguments.last()));
    }
    // The program takes no positional arguments, so the first one is reported.
    if (!parser.positionalArguments().isEmpty())
        return failure(text(UnexpectedArgument, translator).arg(parser.positionalArguments().first()));
    // Checked after every error, so --help with an unknown option still fails; --help wins over
    // --version.
    if (parser.isSet(help)) {
        outcome.kind = Outcome::Print;
        outcome.text = text(Usage, translator).arg(command);
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.kind = Outcome::Print;
        outcome.text = ProgramName + QLatin1Char(' ') + QStringLiteral(VEILOMETER_VERSION) + QLatin1Char('\n');
        return outcome;
    }
    // Run: empty strings when an option is not given; the other Qt options are not kept here, the
    // application object reads them from the list.
    outcome.platform = parser.value(platform);
    outcome.display = parser.value(display);
    return outcome;
}

} // namespace CommandLine
