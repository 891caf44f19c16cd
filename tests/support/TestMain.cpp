// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "core/util/FileTypes.h"
#include "gui/veil/WinTransp.h"

namespace veiltest {

namespace {
// Set only by run(). It stays null until the double is installed, so fake() must not be called
// before run().
platform::FakePlatform *g_fake = nullptr;
}

platform::FakePlatform &fake() { return *g_fake; }

int run(QObject *test, int argc, char **argv)
{
    FileTypes::init();
    App app(argc, argv);
    // The double is installed once App exists and before qExec runs any test slot, so every test
    // slot sees it.
    g_fake = &platform::installFakePlatform();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    return QTest::qExec(test, argc, argv);
}

// Valid only inside run(), while its App object is alive.
App &app() { return *static_cast<App *>(QCoreApplication::instance()); }

MenuBar1 &menuBar() { return *app().menuBar(); }
WinMain &panel() { return *app().panel(); }
WinTransp &veil() { return *app().veil(); }
bool hasPanel() { return app().panel() != nullptr; }
bool hasVeil() { return app().veil() != nullptr; }

QStringList readouts()
{
    return {panel().StTextTaillRect()->text(), panel().StTextDiagRect()->text(), panel().StTextAngRect()->text()};
}

void startProgram()
{
    app().findStartupDisk();
    app().openWindows();
}

void resetWindows()
{
    app().closeWindows();
    // Put back to Starting so that the next startProgram() begins from the state a fresh start
    // has.
    app().lifecycle().setState(Lifecycle::State::Starting);
}

} // namespace veiltest
