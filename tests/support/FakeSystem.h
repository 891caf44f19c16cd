// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeRecord.h"
#include "gui/platform/System.h"

namespace platform {

// A clock that moves only when read, keys held as the script says, a clipboard and an end that
// are only recorded.
class FakeSystem : public System {
public:
    explicit FakeSystem(FakeRecord &record) : r(record) {}

    void watchTermination() override {}
    quint64 ticks() override;
    bool altKey() override { return key(u"alt", r.alt); }
    bool shiftKey() override { return key(u"shift", r.shift); }
    bool ctrlKey() override { return key(u"ctrl", r.ctrl); }
    bool spaceKey() override { return key(u"space", r.space); }
    void setClipboardText(const QString &text) override;
    InstanceClaim claimSingleInstance() override;
    void quit(int status) override { r.quits.append(status); }

private:
    bool key(QStringView name, bool down);

    FakeRecord &r;
};

} // namespace platform
