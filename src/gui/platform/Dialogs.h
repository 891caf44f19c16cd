// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct AlertRequest {
    QString message;
    QString explanation; // empty: none
    QString action;      // empty: the platform's default caption
    QString cancel;      // empty: no such button
    QString alternate;   // empty: no such button
    int icon = 0;        // 0 note, 1 failure
};

struct OpenFileRequest {
    QString title;
    QString startFolder;
    QStringList nameFilters; // as QFileDialog takes them
    // The first filter also shows every file that can be run, whatever its name.
    bool executablesToo = false;
};

// What the program says to the user and asks of them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void beep() = 0;
    virtual void messageBox(const QString &text) = 0;               // plain message box
    virtual int alert(const AlertRequest &request) = 0;             // 1 action, 2 cancel, 3 alternate, 0 none
    virtual QString chooseFile(const OpenFileRequest &request) = 0; // empty when cancelled
    // A non-modal note in the program's dialog style, without a title.
    virtual void showNote(const QString &text) = 0;
    // True the first time it is asked about what on this user account, false ever after: what
    // is told once is told once.
    virtual bool firstTime(const QString &what) = 0;
};

// The implementation in use (PlatformLoader.cpp).
Dialogs &dialogs();

} // namespace platform
