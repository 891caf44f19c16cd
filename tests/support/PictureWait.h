// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestMain.h"

#include "gui/veil/WinTransp.h"

#include <QTest>

namespace veiltest {

// The veil decodes its picture on a worker thread and lays it in from the event loop: handles
// events until no decode is left running. False when one still runs after timeoutMs.
inline bool waitForPicture(int timeoutMs = 30000)
{
    return QTest::qWaitFor([] { return !veil().pictureLoading(); }, timeoutMs);
}

} // namespace veiltest
