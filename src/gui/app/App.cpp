#include "app/App.h"

#include "app/MenuBar1.h"
#include "panel/WinMain.h"
#include "platform/Platform.h"
#include "util/Fncts.h"
#include "veil/WinTransp.h"

#include <QAction>
#include <QToolButton>
#include <QMap>
#include <QPointer>
#include <cstdlib>
#include <exception>

namespace {
QPointer<WinMain> g_winMain;
QPointer<WinTransp> g_winTransp;
QPointer<MenuBar1> g_menuBar;
QMap<QString, bool (App::*)()> g_handlers;
} // namespace

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Veilometer"));
    setApplicationVersion(QStringLiteral(VEILOMETER_VERSION));
    // The panel is a tool window; closing it is the one way out, and it quits explicitly.
    setQuitOnLastWindowClosed(false);
    initProg = false;
    DrapMenu.onChange([this] { Event_EnableMenuItems(); });
    vm::MenuBar1();
    registerMenuHandlers();
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Event_Activate();
        else
            Event_Deactivate();
    });
}

App::~App()
{
    delete g_winMain.data();
    delete g_winTransp.data();
    delete g_menuBar.data();
}

void App::registerMenuHandlers()
{
    g_handlers.insert(QStringLiteral("EditClear"), &App::_EditClear_Action);
    g_handlers.insert(QStringLiteral("FichierQuitter"), &App::_FichierQuitter_Action);
    g_handlers.insert(QStringLiteral("FichChoixLoupe"), &App::_FichChoixLoupe_Action);
    g_handlers.insert(QStringLiteral("FichierPrefs"), &App::_FichierPrefs_Action);
    MenuBar1 &bar = vm::MenuBar1();
    connect(&bar, &MenuBar1::itemChosen, this, [this](const QString &name) {
        // A shortcut may arrive between a change and the update it causes: check again.
        Event_EnableMenuItems();
        QAction *action = vm::MenuBar1().item(name);
        if (action && action->isEnabled() && g_handlers.contains(name))
            (this->*g_handlers.value(name))();
    });
    connect(&bar, &MenuBar1::menusNeedUpdate, this, &App::Event_EnableMenuItems);
}

void App::Event_EnableMenuItems()
{
    MenuBar1 &bar = vm::MenuBar1();
    for (const char *name : {"FichChoixLoupe", "FichierPrefs", "FichierQuitter"})
        bar.item(QLatin1String(name))->setEnabled(DrapMenu);
    bool clear = false;
    if (DrapMenu && vm::hasWinTransp()) {
        WinTransp &veil = vm::WinTransp();
        clear = !veil.MouseDwn && veil.DrapDess;
    }
    bar.item(QStringLiteral("EditClear"))->setEnabled(clear);
}

void App::Event_Open()
{
    DefAppEncod = QStringConverter::Utf8;
    const FileElement applications(platform::Platform::get().applicationsFolder());
    DisqueDem = applications.isNull() ? FileElement() : Fncts::Volume_f(applications);
    if (!Fncts::PasNil_Existe_Alias(DisqueDem, true))
        Fncts::errorReport(QStringLiteral("DisqueDem (StartupDisk) = not exists !"));
}

void App::Event_Activate()
{
    AppIsFront = true;
    if (initProg && vm::hasWinTransp() && !vm::WinTransp().isVisible())
        vm::WinTransp().show();
}

void App::Event_Deactivate()
{
    AppIsFront = false;
}

bool App::_EditClear_Action()
{
    vm::WinTransp().EffDessForm(20, 20, false, false, false, false, true);
    return false;
}

bool App::_FichierQuitter_Action()
{
    vm::WinMain().close();
    return false;
}

bool App::_FichChoixLoupe_Action()
{
    vm::WinMain().chooseMagnifierFromMenu();
    return false;
}

bool App::_FichierPrefs_Action()
{
    QAbstractButton *triangle = vm::WinMain().DisclosTriang();
    triangle->setChecked(!triangle->isChecked());
    return false;
}

void App::ChgBevButtFront(bool pressed)
{
    QAbstractButton *front = vm::WinMain().BevButtFront();
    if (front->isChecked() == pressed)
        return;
    initProg = false;
    front->setChecked(pressed);
    initProg = true;
}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportUnhandled(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandled(QStringLiteral("unknown exception"));
    }
    return false;
}

void App::reportUnhandled(const QString &what)
{
    platform::Platform::get().messageBox(QStringLiteral("An exception was not handled:\n") + what
                                         + QStringLiteral("\nThe application must shut down."));
    std::_Exit(1);
}

namespace vm {

::App &App()
{
    return *static_cast<::App *>(QCoreApplication::instance());
}

::WinMain &WinMain()
{
    if (!g_winMain) {
        // Known by name before its opening runs, which reaches it through this accessor.
        auto *panel = new ::WinMain;
        g_winMain = panel;
        panel->construct();
    }
    return *g_winMain;
}

::WinTransp &WinTransp()
{
    if (!g_winTransp) {
        auto *veil = new ::WinTransp;
        g_winTransp = veil;
        veil->construct();
    }
    return *g_winTransp;
}

::MenuBar1 &MenuBar1()
{
    if (!g_menuBar)
        g_menuBar = new ::MenuBar1;
    return *g_menuBar;
}

bool hasWinMain()
{
    return !g_winMain.isNull();
}

bool hasWinTransp()
{
    return !g_winTransp.isNull();
}

} // namespace vm
