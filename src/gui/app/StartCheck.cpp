// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/StartCheck.h"

#include "core/app/CommandLine.h"
#include "gui/app/Translations.h"
#include "gui/platform/Display.h"

#include <QFileInfo>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

namespace StartCheck {

namespace {
// Converted to the locale's 8-bit encoding and flushed at once, so the text is out even if the
// process ends right after.
void write(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The file name of argv[0] without its folder, e.g. veilometer for /usr/bin/veilometer; the fixed
// name when argc is 0.
QString commandName(int argc, char **argv)
{
    return argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("veilometer");
}
} // namespace

std::optional<int> run(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // No application object exists yet, so the translator is built directly; it is null for French
    // or when loading fails, and parse then gets null.
    const auto translator = Translations::programTranslator(Language::choose(Language::fromProcess()));
    const CommandLine::Outcome outcome = CommandLine::parse(arguments, translator.get());
    // Print and Fail end the program with the parser's status, on stdout and stderr respectively;
    // Run goes on to the display check.
    switch (outcome.kind) {
    case CommandLine::Outcome::Print:
        write(stdout, outcome.text);
        return outcome.status;
    case CommandLine::Outcome::Fail:
        write(stderr, outcome.text);
        return outcome.status;
    case CommandLine::Outcome::Run:
        break;
    }
    const QString problem = platform::displayProblem(outcome.platform, outcome.display);
    if (!problem.isEmpty()) {
        write(stderr, commandName(argc, argv) + QStringLiteral(": ") + problem + QLatin1Char('\n'));
        return 1;
    }
    // An empty optional tells the caller to continue starting.
    return std::nullopt;
}

std::optional<int> afterClaim(const platform::InstanceClaim &claim, int argc, char **argv)
{
    using Outcome = platform::InstanceClaim::Outcome;
    // HandedOver returns 0 without writing anything.
    switch (claim.outcome) {
    case Outcome::HandedOver:
        return 0;
    case Outcome::NoAnswer:
        write(stderr, QStringLiteral("%1: the running copy (process %2) does not answer\n")
                          .arg(commandName(argc, argv))
                          .arg(claim.runningPid));
        return 1;
    case Outcome::Runs:
        break;
    }
    // With Runs, a non-empty problem is only reported; this copy still returns nullopt and goes
    // on.
    if (!claim.problem.isEmpty())
        write(stderr, QStringLiteral("%1: running without the one-copy check (%2)\n")
                          .arg(commandName(argc, argv), claim.problem));
    return std::nullopt;
}

} // namespace StartCheck
