// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/app/CommandLine.h"
#include "VeilometerVersion.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace CommandLine {

namespace {
const QString ProgramName = QStringLiteral("Veilometer");

QString usage(const QString &command)
{
    return QStringLiteral(
               "Usage: %1 [options]\n"
               "Measure things on the screen: drag in the translucent veil to draw a rectangle;\n"
               "the floating panel shows its size, diagonal and angle.\n"
               "\n"
               "Options:\n"
               "  -h, --help              Show this help and exit.\n"
               "  -v, --version           Show the version and exit.\n"
               "  -platform <name>        Qt platform plugin to use (default: xcb).\n"
               "  -display <display>      X display to open (default: $DISPLAY).\n"
               "Qt's other standard options (-style, -reverse, ...) are accepted too.\n"
               "\n"
               "Settings are kept in $XDG_CONFIG_HOME/Veilometer Prefs.txt (else ~/.config).\n")
        .arg(command);
}
} // namespace

Outcome parse(const QStringList &arguments)
{
    const QString command = arguments.isEmpty() ? QStringLiteral("veilometer")
                                                : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -display); this keeps them whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption platform(QStringLiteral("platform"), QString(), QStringLiteral("name"));
    const QCommandLineOption display(QStringLiteral("display"), QString(), QStringLiteral("display"));
    parser.addOptions({help, version, platform, display});
    // Qt's other standard options go on to the application object, which takes them.
    for (const char *name : {"style", "stylesheet", "platformtheme", "platformpluginpath", "plugin",
                             "qwindowgeometry", "qwindowtitle", "qwindowicon", "session", "name"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : {"reverse", "nograb", "dograb", "sync", "widgetcount"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    Outcome outcome;
    const auto failure = [&](const QString &why) {
        outcome.kind = Outcome::Fail;
        outcome.status = 2;
        outcome.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(command, why);
        return outcome;
    };
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        outcome.kind = Outcome::Print;
        outcome.text = usage(command);
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.kind = Outcome::Print;
        outcome.text = ProgramName + QLatin1Char(' ') + QStringLiteral(VEILOMETER_VERSION) + QLatin1Char('\n');
        return outcome;
    }
    outcome.platform = parser.value(platform);
    outcome.display = parser.value(display);
    return outcome;
}

} // namespace CommandLine
