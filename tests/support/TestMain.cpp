#include "TestMain.h"

#include "panel/WinMain.h"
#include "util/FileTypes.h"
#include "veil/WinTransp.h"

namespace veiltest {

namespace {
platform::FakePlatform *g_fake = nullptr;
}

platform::FakePlatform &fake()
{
    return *g_fake;
}

int run(QObject *test, int argc, char **argv)
{
    FileTypes::init();
    App app(argc, argv);
    g_fake = &platform::installFakePlatform();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    return QTest::qExec(test, argc, argv);
}

void startProgram()
{
    vm::App().Event_Open();
    vm::WinMain();
}

void resetWindows()
{
    if (vm::hasWinMain())
        delete &vm::WinMain();
    if (vm::hasWinTransp())
        delete &vm::WinTransp();
    vm::App().initProg = false;
    vm::App().DrapMenu = false;
}

} // namespace veiltest
