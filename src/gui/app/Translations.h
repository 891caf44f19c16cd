// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/Language.h"

#include <memory>

class QTranslator;

// The program's texts and Qt's own (file chooser, message boxes' buttons) in one language.
namespace Translations {

// Installs the translations for the user's language as soon as the application object exists,
// before it builds its menus. Call before creating it.
void installAtStart();

// Installs the translations of one language into the running application; true when every file
// it needs was found.
bool install(Language::Choice choice);

// The program's own translation for a language, loaded without an application object (for the
// command line); null for French, the texts' own language, or when it cannot be loaded.
std::unique_ptr<QTranslator> programTranslator(Language::Choice choice);

} // namespace Translations
