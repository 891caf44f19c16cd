// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/ProcessControl.h"
#include "gui/util/FileElement.h"
#include "gui/util/TickTimer.h"

#include <QObject>

class Lifecycle;

// The companion magnifier: launched with the program when the panel's check box says so, quit
// with it unless the user had it running before. The magnifier is the process tree the program
// launched, or a process of the user on this desktop that runs the magnifier's own file (the
// executable chosen, or what its launch was seen to run); nothing else is ever asked to quit.
// It does not hold the check box: it is told the box's state and asks for it to change.
class Magnifier : public QObject {
    Q_OBJECT
public:
    explicit Magnifier(Lifecycle &lifecycle, QObject *parent = nullptr);

    // The magnifier application; none when no usable one is known.
    FileElement LoupeElt;
    // The magnifier was already running when the program started, so it stays at the end.
    bool LoupeWasRunning = false;

    // Launches (or asks to quit) the magnifier; ask: let the user choose it first.
    bool LaunchQuitLoupe(bool launch, bool ask);

    // The check box changed (by the user, or by code); alt: the user chooses the magnifier.
    void CheckBoxLoupe_Action(bool checked, bool alt);
    // The menu command: choose a magnifier and launch it.
    void chooseAndLaunch();
    // The start-up rule, with the box as the settings left it, and the end-of-run rule.
    void atOpening(bool boxChecked);
    void atClosing(bool boxChecked);
    // A launch is settling: the magnifier may take the activation meanwhile, and the program
    // comes back in front once it is over.
    bool settling() const { return m_settle.isActive(); }

signals:
    // The check box is to show checked, its own action running as for a click...
    void checkRequested(bool checked);
    // ...or without it.
    void checkQuietlyRequested(bool checked);

private:
    enum class Launch { Launched, NotChosen, Failed };
    Launch launch(bool ask);
    // The files whose processes are the magnifier's, besides the program's own launch;
    // seenToo: with what an earlier launch of a desktop entry was seen to run.
    static QList<platform::ProgramFile> knownFiles(const FileElement &magnifier, bool seenToo);
    // What the launch runs, kept for the next start to know it by.
    void rememberLaunch();
    bool runs();
    void quit();
    void take(const FileElement &chosen);
    // After a launch, from the event loop: a look every 10 ticks until the magnifier runs (at
    // most 6), then 10 ticks more; or, where its windows can be told apart, a look at every tick
    // after the first until its window shows (70 ticks at most). Then what it runs is remembered
    // and the program comes back in front.
    void settleLaunch();
    void settleLook();
    void settled();
    // A new launch, an untick or the closing: the launch settling is no longer waited for.
    void cancelSettle();
    void sayCannotStart(const FileElement &magnifier);

    Lifecycle &m_lifecycle;
    // The process group the program launched for LoupeElt, as the platform numbers it; 0 when none.
    quint64 m_launch = 0;
    TickTimer m_settle;
    int m_looks = 0;
    bool m_lastStep = false; // the magnifier runs: one wait more
};
