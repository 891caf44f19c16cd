#include "app/App.h"
#include "app/StartCheck.h"
#include "app/Translations.h"
#include "platform/Display.h"
#include "platform/FontConfigLoader.h"
#include "platform/Platform.h"
#include "util/FileTypes.h"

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
    if (!platform::Platform::get().claimSingleInstance())
        return 0;
    app.Event_Open();
    fonts.wait();
    app.openWindows();
    return app.exec();
}
