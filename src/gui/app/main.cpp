// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/App.h"
#include "gui/app/StartCheck.h"
#include "gui/app/Translations.h"
#include "gui/platform/Display.h"
#include "gui/platform/services/FontConfigLoader.h"
#include "gui/platform/System.h"
#include "core/util/FileTypes.h"

#include <exception>

int main(int argc, char **argv)
{
    platform::prepareDisplay();
    if (const std::optional<int> status = StartCheck::run(argc, argv))
        return *status;
    platform::FontConfigLoader fonts;
    Translations::installAtStart();
    // An error that nothing catches still ends in a report, not a silent crash.
    std::set_terminate([] { App::reportUnhandled(QStringLiteral("terminate called")); });
    FileTypes::init();
    App app(argc, argv);
    // One running copy: a second start brings the first to the front and ends, writing nothing.
    if (const std::optional<int> status = StartCheck::afterClaim(platform::system().claimSingleInstance(), argc, argv))
        return *status;
    app.findStartupDisk();
    fonts.wait();
    app.openWindows();
    return app.exec();
}
