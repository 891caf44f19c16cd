// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/BeneathRequest.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Folders.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QDebug;
class QWidget;

namespace platform {

class LaunchedProcesses;

// One scripted answer of the double's HTTP client.
struct HttpAnswer {
    static HttpAnswer page(int status, const QByteArray &body) { return {true, status, body, 0}; }
    static HttpAnswer failure(int code) { return {false, 0, {}, code}; }
    bool isPage = true;
    int status = 200;
    QByteArray body;
    int error = 0;
};

// A cursor the program set: the application's, or a window's.
struct CursorChange {
    enum Kind { AppArrow, AppClear, WindowArrow, WindowHand };
    Kind kind = AppArrow;
    const QWidget *window = nullptr; // none for the application's

    static CursorChange appArrow() { return {AppArrow, nullptr}; }
    static CursorChange appClear() { return {AppClear, nullptr}; }
    static CursorChange windowArrow(const QWidget *window) { return {WindowArrow, window}; }
    static CursorChange windowHand(const QWidget *window) { return {WindowHand, window}; }
    friend bool operator==(const CursorChange &, const CursorChange &) = default;
};
QDebug operator<<(QDebug debug, const CursorChange &change);

// What the role doubles share: the script they answer from and the record of what the program
// asked. A window's records are keyed by the window, and dropped when it is destroyed.
struct FakeRecord {
    FakeRecord();

    // Scripted state
    bool alt = false, shift = false, ctrl = false, space = false;
    quint64 now = 1000;          // current tick
    quint64 tickStep = 1;        // each reading of the clock advances it by this much
    QQueue<int> alertAnswers;    // next answers of alert(); 1 when empty
    QQueue<QString> fileAnswers; // next answers of chooseFile(); cancel when empty
    QRect screen{0, 0, 1920, 1080};
    QRect pointerScreen; // where the pointer is; empty: not known
    QImage beneath;      // what captureBeneath() answers at once
    int captures = 0;
    // Held instead, for the test to answer; a deleted one was cancelled.
    bool holdCaptures = false;
    QList<QPointer<platform::BeneathRequest>> heldCaptures;
    QSize largestScreen{1920, 1080}; // in device pixels, over all screens
    QString prefsFolder, pictures, documents, applications, appDir, executable;
    QList<Volume> volumes;
    // Other programs, named as a command names them. A search finds the programs in running;
    // a launch is numbered from 1 and its process runs until asked to quit, unless
    // launchedStayAlive is false (a launcher that ends at once).
    QStringList running;
    bool launchSucceeds = true;
    bool launchedStayAlive = true;
    QList<quint64> liveLaunches; // launched processes that still run
    // Launches, questions and quit requests go to real processes (and are still recorded).
    bool realProcesses = false;
    std::shared_ptr<LaunchedProcesses> realTable; // made at the first use
    bool compositor = true;                       // a compositing manager runs
    // The window system tells which process a window is of; the processes asked about show one
    // from the windowShownAt-th look on (0: never).
    bool windowsKnown = false;
    int windowShownAt = 0;
    bool otherInstance = false;                                // another copy of the program runs
    QStringList seenBefore;                                    // what firstTime() answers false for
    std::function<void(const AlertRequest &)> onAlert;         // runs while the "dialog" is up
    std::function<void(const OpenFileRequest &)> onChooseFile; // likewise for the file dialog
    std::function<void(const QStringList &)> onLaunch;         // runs for each launch (program, arguments)
    // Answers of the HTTP clients, one per request in turn, delivered on the event loop; a
    // request finds none left stays pending.
    QQueue<HttpAnswer> httpAnswers;

    // Records
    QList<quint64> beeps;   // tick of each beep
    QStringList keyQueries; // "alt", "shift", "ctrl", "space": each look at the keyboard
    QStringList messages;
    QList<AlertRequest> alerts;
    QList<OpenFileRequest> fileRequests;
    QList<QUrl> urls;
    QList<QUrl> httpRequests; // every GET, in order
    int httpCancels = 0;      // pending requests dropped for a new one
    int httpClientsMade = 0;
    QStringList clipboardHistory;
    QString clipboard;
    QList<CursorChange> cursorLog;
    bool appCursorForced = false;
    QHash<const QWidget *, double> opacity; // last alpha of each window
    int activations = 0;
    QList<QList<qint64>> windowLooks; // the processes of each look for a window of theirs
    QList<QStringList> launches;      // program followed by its arguments
    // The files asked to quit and asked about with programRuns(), one entry per call: their
    // paths joined with "|", empty when none was named.
    QStringList terminated;
    QList<quint64> terminatedLaunches; // with the launch number given each time (0: none)
    QStringList processQueries;
    QList<quint64> forgottenLaunches;
    QList<qint64> launchedPids; // with real processes: each one started
    QList<int> quits;
    QStringList notes;                                 // texts of showNote()
    QHash<const QWidget *, bool> inputTransparent;     // last state of each window
    QHash<const QWidget *, WindowFunctions> functions; // last functions of each window
};

} // namespace platform
