// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/Language.h"

#include <QString>
#include <QStringList>

// The loupe's command line, read before any application object exists so that --help and
// --version work without a display. Qt's standard options (-platform, -display, -style, ...)
// pass on to the application.
namespace loupe {

struct CommandOutcome {
    enum Kind { Run, Print, Fail };
    Kind kind = Run;
    int status = 0; // exit status when the loupe does not run
    QString text;   // for standard output (Print) or standard error (Fail)
};

// arguments: the whole list, the program's path first.
CommandOutcome parseCommandLine(const QStringList &arguments, Language::Choice language);

// The --help text.
QString helpText(const QString &command, Language::Choice language);

} // namespace loupe
