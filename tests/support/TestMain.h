// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/app/App.h"
#include "FakePlatform.h"

#include <QTest>

class MenuBar1;
class WinMain;
class WinTransp;

namespace veiltest {

// The recording double installed for this test run.
platform::FakePlatform &fake();

// The program's objects; the windows exist between startProgram() and resetWindows().
App &app();
MenuBar1 &menuBar();
WinMain &panel();
WinTransp &veil();
bool hasPanel();
bool hasVeil();

// The panel's three readouts as shown: size, diagonal, angle.
QStringList readouts();

// Creates the application object the way the program does (file types, App, menu bar), with
// the double in place of the system, then runs the test object.
int run(QObject *test, int argc, char **argv);

// Runs the program's start-up the way main() does: App's opening, then the panel.
void startProgram();

// Deletes both windows, so that the next test starts afresh.
void resetWindows();

} // namespace veiltest

#define VEIL_TEST_MAIN(TestClass)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return veiltest::run(&test, argc, argv);                                                                       \
    }
