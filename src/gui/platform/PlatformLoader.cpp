// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/PlatformLoader.h"

#include "gui/platform/services/LinuxProcessControl.h"
#include "gui/platform/qt/QtDesktopWindows.h"
#include "gui/platform/qt/QtDialogs.h"
#include "gui/platform/services/QtNetworkAccess.h"
#include "gui/platform/qt/QtSystem.h"
#include "gui/platform/x11/X11DesktopWindows.h"
#include "gui/platform/x11/X11Window.h"
#include "gui/platform/linux/XdgFolders.h"

#include <memory>

// The one place where the implementation of each role is chosen: made at its first use, unless
// a test installed its own.
namespace platform {

namespace {

template<typename Role> class Slot {
public:
    template<typename Make> Role &get(Make make)
    {
        if (m_installed)
            return *m_installed;
        if (!m_made)
            m_made = make();
        return *m_made;
    }
    void install(Role *role) { m_installed = role; }

private:
    std::unique_ptr<Role> m_made;
    Role *m_installed = nullptr;
};

template<typename Role> Slot<Role> &slot()
{
    static Slot<Role> instance;
    return instance;
}

template<typename Role, typename Made> std::unique_ptr<Role> make() { return std::make_unique<Made>(); }

} // namespace

Dialogs &dialogs() { return slot<Dialogs>().get(make<Dialogs, QtDialogs>); }

ProcessControl &processes() { return slot<ProcessControl>().get(make<ProcessControl, LinuxProcessControl>); }

DesktopWindows &desktop()
{
    // Frame hints, transient links and the compositor's selection are X11's; elsewhere (the
    // offscreen platform, a platform the user chose) Qt alone does what it can.
    return slot<DesktopWindows>().get([]() -> std::unique_ptr<DesktopWindows> {
        if (x11::available())
            return std::make_unique<X11DesktopWindows>();
        return std::make_unique<QtDesktopWindows>();
    });
}

Network &network() { return slot<Network>().get(make<Network, QtNetworkAccess>); }

System &system() { return slot<System>().get(make<System, QtSystem>); }

Folders &folders() { return slot<Folders>().get(make<Folders, XdgFolders>); }

SystemEvents &System::events()
{
    static SystemEvents instance;
    return instance;
}

void install(Dialogs *dialogs) { slot<Dialogs>().install(dialogs); }
void install(ProcessControl *processes) { slot<ProcessControl>().install(processes); }
void install(DesktopWindows *desktop) { slot<DesktopWindows>().install(desktop); }
void install(Network *network) { slot<Network>().install(network); }
void install(System *system) { slot<System>().install(system); }
void install(Folders *folders) { slot<Folders>().install(folders); }

} // namespace platform
