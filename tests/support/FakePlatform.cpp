// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakePlatform.h"

#include "gui/platform/PlatformLoader.h"

#include <memory>

namespace platform {

FakePlatform::FakePlatform()
{
    install(&dialogs);
    install(&processes);
    install(&desktop);
    install(&network);
    install(&system);
    install(&folders);
}

FakePlatform::~FakePlatform()
{
    install(static_cast<Dialogs *>(nullptr));
    install(static_cast<ProcessControl *>(nullptr));
    install(static_cast<DesktopWindows *>(nullptr));
    install(static_cast<Network *>(nullptr));
    install(static_cast<System *>(nullptr));
    install(static_cast<Folders *>(nullptr));
}

void FakePlatform::reset() { static_cast<FakeRecord &>(*this) = FakeRecord(); }

FakePlatform &installFakePlatform()
{
    // One for the whole run: the windows' records are dropped as the windows go.
    static std::unique_ptr<FakePlatform> fake;
    fake.reset(); // its end puts the real ones back: before the new one is in place
    fake = std::make_unique<FakePlatform>();
    return *fake;
}

} // namespace platform
