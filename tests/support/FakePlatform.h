// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeDesktopWindows.h"
#include "FakeDialogs.h"
#include "FakeFolders.h"
#include "FakeNetwork.h"
#include "FakeProcessControl.h"
#include "FakeRecord.h"
#include "FakeSystem.h"

namespace platform {

// Recording double for headless tests: one double per role, all reading the same script and
// writing the same record, installed in place of the real ones for as long as it lives.
class FakePlatform : public FakeRecord {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    // Back to the state a new double starts in: no records, no scripted answers, the default
    // folders, keys, clock and screen.
    void reset();

    // The system asks the program to end, as a signal or a logout would.
    void requestTermination() { emit System::events().terminationRequested(); }

    FakeDialogs dialogs{*this};
    FakeProcessControl processes{*this};
    FakeDesktopWindows desktop{*this};
    FakeNetwork network{*this};
    FakeSystem system{*this};
    FakeFolders folders{*this};
};

// Installs a fresh double for the lifetime of a test and gives it back.
FakePlatform &installFakePlatform();

} // namespace platform
