// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Where the program is in its run, owned by the application: the panel's controls act while it
// runs (a modal dialog included), the menus only while it runs with no modal dialog up.
class Lifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { Starting, Running, Modal, Closing };
    Q_ENUM(State)

    explicit Lifecycle(QObject *parent = nullptr) : QObject(parent) {}

    // Modal while a modal dialog is up over a running program; the stage otherwise.
    State state() const;
    // The stage of the run: Starting, Running or Closing (Modal holds the menus back as a dialog
    // does, for as long as no dialog takes it away).
    void setState(State stage);

    // The panel's controls may act.
    bool controlsLive() const { return state() == State::Running || state() == State::Modal; }
    // The menu commands may be used.
    bool menusLive() const { return state() == State::Running; }

    // A modal dialog came up or went; they nest.
    void modalStarted();
    void modalEnded();

signals:
    void changed(Lifecycle::State state);

private:
    void change(State stage, int modals);

    State m_stage = State::Starting;
    int m_modals = 0;
};
