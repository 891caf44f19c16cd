// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/Dialogs.h"

namespace platform {

// Qt's message boxes and file dialog; the one-time marks kept in the user's state folder.
class QtDialogs : public Dialogs {
public:
    void beep() override;
    void messageBox(const QString &text) override;
    int alert(const AlertRequest &request) override;
    QString chooseFile(const OpenFileRequest &request) override;
    void showNote(const QString &text) override;
    bool firstTime(const QString &what) override;
};

} // namespace platform
