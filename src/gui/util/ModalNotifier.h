// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Says when the program's own modal dialogs come and go, so that what must not act while one is
// up (the menu commands) is switched off and back by whoever listens. One object for the
// process; brackets may nest.
class ModalNotifier : public QObject {
    Q_OBJECT
public:
    static ModalNotifier &instance();

    // A modal dialog comes; it has gone.
    void begin() { emit modalStarted(); }
    void end() { emit modalEnded(); }

signals:
    void modalStarted();
    void modalEnded();
};
