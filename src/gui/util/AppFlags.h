#pragma once

#include "gui/util/FileElement.h"
#include "gui/util/Flag.h"

#include <QStringConverter>

// The program's global flags. The application object holds them; the windows are given them at
// construction, and the dialog helpers reach them through current().
struct AppFlags {
    AppFlags();
    ~AppFlags();
    AppFlags(const AppFlags &) = delete;
    AppFlags &operator=(const AppFlags &) = delete;

    // The flags of the running program; there is one set at a time.
    static AppFlags &current();

    Flag DrapMenu{false};                 // menu commands may be used
    bool initProg = false;                // start-up done: control handlers may act
    QStringConverter::Encoding DefAppEncod = QStringConverter::Utf8;
    bool AppIsFront = false;              // the program is the active application
    FileElement DisqueDem;                // start-up disk: the volume of the Applications folder
    bool DrapDlgBox = false;              // the background-picture chooser is up
};
