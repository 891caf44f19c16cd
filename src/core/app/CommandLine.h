// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

// What the command line asks for, decided before any application object exists, so that
// --help and --version work without a display.
namespace CommandLine {

struct Outcome {
    enum Kind { Run, Print, Fail };
    Kind kind = Run;
    int status = 0;   // exit status when the program does not run
    QString text;     // for standard output (Print) or standard error (Fail)
    QString platform; // the Qt platform the user chose with -platform, if any
    QString display;  // the X display the user chose with -display, if any
};

// arguments: the whole list, the program's path first. The help and the errors are in French,
// or as translator gives them (the program's translation file) when there is one.
Outcome parse(const QStringList &arguments, const QTranslator *translator = nullptr);

} // namespace CommandLine
