#include "app/App.h"
#include "platform/Display.h"
#include "util/FileTypes.h"

#include <exception>

int main(int argc, char **argv)
{
    platform::prepareDisplay();
    // An error that nothing catches still ends in a report, not a silent crash.
    std::set_terminate([] { App::reportUnhandled(QStringLiteral("terminate called")); });
    FileTypes::init();
    App app(argc, argv);
    app.Event_Open();
    app.openWindows();
    return app.exec();
}
