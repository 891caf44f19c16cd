// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/InstanceClaim.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <sys/types.h>

class QSocketNotifier;

namespace platform {

// One running copy per user. The copy that holds a lock on "veilometer.lock" in a private folder
// runs and serves a datagram socket beside it, "veilometer.socket"; a later start sends it one
// request from a socket of its own and waits for its "ok" before it ends. A copy that is stuck
// (stopped, or blocked before its event loop) never answers, and the later start says so
// instead of ending as if it had handed over. A plain socket rather than QLocalServer: QtNetwork
// and its libraries would double the cost of every start for this one message.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder must be private to the user (see RuntimeFolder.h).
    explicit SingleInstance(QString folder, std::chrono::milliseconds answerWait = std::chrono::seconds(2));
    ~SingleInstance() override;

    QString socketPath() const;
    QString lockPath() const;

    // Runs: this copy now holds the rule (or runs without it, with the problem said). Another
    // copy that answers within the wait has been asked to come to the front: HandedOver; one
    // that does not: NoAnswer, with its process id.
    InstanceClaim claim();

signals:
    void activationRequested();

private:
    InstanceClaim becomeOwner(int lockFd);
    void readRequests();

    QString m_folder;
    std::chrono::milliseconds m_answerWait;
    int m_fd = -1;      // the served socket, while this copy holds the rule
    int m_lockFd = -1;  // held locked for as long
    dev_t m_device = 0; // what was bound, so that only that is removed at the end
    ino_t m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
