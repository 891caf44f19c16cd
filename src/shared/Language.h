// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The language the program speaks: French, its own, unless the user asks for English.
namespace Language {

enum class Choice { French, English };

// The locale settings as the environment gives them (empty when unset). LC_ALL, then
// LC_MESSAGES, then LANG decide; a "C" or "POSIX" locale keeps French and ignores LANGUAGE,
// as gettext does; LANGUAGE is a priority list whose first French or English entry wins.
struct Environment {
    QString lcAll;
    QString lcMessages;
    QString lang;
    QString language;
};

Choice choose(const Environment &environment);
Environment fromProcess();
// "fr" or "en", as translation files name their language.
QString code(Choice choice);

} // namespace Language
