// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/InstanceClaim.h"

#include <QObject>
#include <QString>

namespace platform {

// What the system says to the program, delivered on the event loop. One object for the process,
// whichever implementation is installed, so that connections survive a test's change of double.
class SystemEvents : public QObject {
    Q_OBJECT
signals:
    // The system asks the program to end: SIGTERM, SIGINT, SIGHUP, the end of the session.
    void terminationRequested();
    // Another start of the program asked this one to come to the front.
    void activationRequested();
};

// The program's life in the session: time, the keyboard, the clipboard, the one running copy,
// the requests to end and the end itself.
class System {
public:
    virtual ~System() = default;

    static SystemEvents &events();
    // From now on, the system's requests to end arrive as SystemEvents::terminationRequested.
    virtual void watchTermination() = 0;

    virtual quint64 ticks() = 0; // 60 a second, monotonic

    // Keyboard state at this moment, not the state recorded with an event
    virtual bool altKey() = 0; // Option
    virtual bool shiftKey() = 0;
    virtual bool ctrlKey() = 0; // Command
    virtual bool spaceKey() = 0;

    virtual void setClipboardText(const QString &text) = 0;

    // Whether this is the one running copy; a copy that answers has been asked to come to the
    // front (SystemEvents::activationRequested in that one).
    virtual InstanceClaim claimSingleInstance() = 0;

    // Ends the event loop with this status
    virtual void quit(int status) = 0;
};

// The implementation in use (PlatformLoader.cpp).
System &system();

} // namespace platform
