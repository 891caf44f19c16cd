// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

namespace {
QTranslator *g_program = nullptr;
QTranslator *g_qt = nullptr;

void drop(QTranslator *&slot)
{
    if (!slot)
        return;
    QCoreApplication::removeTranslator(slot);
    delete slot;
    slot = nullptr;
}

bool replace(QTranslator *&slot, const QString &file, const QString &folder)
{
    drop(slot);
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    slot = translator;
    return true;
}

void installForUser() { install(Language::choose(Language::fromProcess())); }
} // namespace

bool install(Language::Choice choice)
{
    const QString code = Language::code(choice);
    // French is the texts' own language: only English needs the program's translation file.
    bool complete = true;
    if (choice == Language::Choice::English)
        complete = replace(g_program, QStringLiteral("veilometer_en"), QStringLiteral(":/i18n"));
    else
        drop(g_program);
    // Qt's own dialogs speak the program's language, not the session's.
    complete =
        replace(g_qt, QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) && complete;
    return complete;
}

std::unique_ptr<QTranslator> programTranslator(Language::Choice choice)
{
    if (choice != Language::Choice::English)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("veilometer_en"), QStringLiteral(":/i18n")))
        return nullptr;
    return translator;
}

void installAtStart()
{
    // Runs inside the application object's constructor, before its menus read their texts.
    qAddPreRoutine(installForUser);
}

} // namespace Translations
