// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeSystem.h"

namespace platform {

quint64 FakeSystem::ticks()
{
    // Returns the tick before advancing it, so with now 1000 and step 1 the reads give 1000, 1001,
    // 1002.
    const quint64 t = r.now;
    r.now += r.tickStep;
    return t;
}

bool FakeSystem::key(QStringView name, bool down)
{
    r.keyQueries.append(name.toString());
    return down;
}

void FakeSystem::setClipboardText(const QString &text)
{
    r.clipboard = text;
    r.clipboardHistory.append(text);
}

InstanceClaim FakeSystem::claimSingleInstance()
{
    // Another instance makes the claim report a hand-over; otherwise the default claim is
    // returned.
    return r.otherInstance ? InstanceClaim{InstanceClaim::Outcome::HandedOver, 0, {}} : InstanceClaim{};
}

} // namespace platform
