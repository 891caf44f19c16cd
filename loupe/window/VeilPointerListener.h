// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>

#include <chrono>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace loupe {

// Hears where the pointer is while it is over the program's veil: the program sends one datagram
// per move to a socket in the user's private runtime folder. Only datagrams of this user are
// taken. One loupe serves the socket; a socket file left by a loupe that died is taken over, one
// that a live loupe serves is left to it.
class VeilPointerListener : public QObject {
    Q_OBJECT
public:
    // A report older than this no longer counts: the program may have ended without saying so.
    static constexpr std::chrono::milliseconds FreshFor{10000};

    // The socket in folder (a private runtime folder); none without one.
    explicit VeilPointerListener(const QString &folder, std::chrono::milliseconds freshFor = FreshFor,
                                 QObject *parent = nullptr);
    // In the user's private runtime folder.
    explicit VeilPointerListener(QObject *parent = nullptr);
    // The socket file goes, if it is still the one this listener bound.
    ~VeilPointerListener() override;

    bool listening() const { return m_fd >= 0; }
    QString socketPath() const { return m_path; }
    // The pointer on the desktop in device pixels, while the veil last said it is over it and
    // said so recently.
    std::optional<QPoint> pointer() const;

signals:
    // A message was taken (tests wait for it).
    void reported();

private:
    bool bindSocket();
    void readDatagrams();

    QString m_path;
    std::chrono::milliseconds m_freshFor;
    int m_fd = -1;
    dev_t m_fileDevice = 0; // what was bound, so that only that is removed at the end
    ino_t m_fileInode = 0;
    QSocketNotifier *m_notifier = nullptr;
    bool m_over = false;
    QPoint m_position;
    QElapsedTimer m_since;
};

} // namespace loupe
