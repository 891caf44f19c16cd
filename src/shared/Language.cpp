// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/Language.h"

#include <QStringList>
#include <QtGlobal>

namespace Language {

namespace {
// "en_GB.UTF-8@euro" -> "en"
QString languageOf(const QString &locale)
{
    // Counts the leading letters only, so an empty locale or one that starts with a non-letter
    // gives an empty string.
    qsizetype end = 0;
    while (end < locale.size() && locale.at(end).isLetter())
        ++end;
    return locale.left(end).toLower();
}
} // namespace

Choice choose(const Environment &environment)
{
    QString messages = environment.lcAll;
    if (messages.isEmpty())
        messages = environment.lcMessages;
    if (messages.isEmpty())
        messages = environment.lang;
    const QString base = languageOf(messages);
    // An empty base (all three unset, or a value like "_x") counts as the C locale: French, with
    // LANGUAGE never read.
    if (base.isEmpty() || base == QLatin1String("c") || base == QLatin1String("posix"))
        return Choice::French;

    QStringList wanted = environment.language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The chosen locale goes last, so it decides only when LANGUAGE names neither language.
    // Example: LANGUAGE "de:en" and LANG "fr_FR.UTF-8" give de, en, fr, so English wins.
    wanted << messages;
    for (const QString &entry : std::as_const(wanted)) {
        const QString language = languageOf(entry);
        if (language == QLatin1String("fr"))
            return Choice::French;
        if (language == QLatin1String("en"))
            return Choice::English;
    }
    // Neither language named anywhere, as with LANG "de_DE" alone, keeps French.
    return Choice::French;
}

Environment fromProcess()
{
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"),
            qEnvironmentVariable("LANGUAGE")};
}

QString code(Choice choice) { return choice == Choice::English ? QStringLiteral("en") : QStringLiteral("fr"); }

} // namespace Language
