// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeRecord.h"
#include "gui/platform/Dialogs.h"

namespace platform {

// Records what would have been said; answers alerts and file dialogs from the script.
class FakeDialogs : public Dialogs {
public:
    explicit FakeDialogs(FakeRecord &record) : r(record) {}

    void beep() override { r.beeps.append(r.now); }
    void messageBox(const QString &text) override { r.messages.append(text); }
    int alert(const AlertRequest &request) override;
    QString chooseFile(const OpenFileRequest &request) override;
    void showNote(const QString &text) override { r.notes.append(text); }
    bool firstTime(const QString &what) override;

private:
    FakeRecord &r;
};

} // namespace platform
