// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/PointerMessage.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>

namespace platform {

// Tells a running loupe where the pointer is while it is over the veil: one datagram to the
// loupe's socket per report, never waited for. No loupe listening, or one too busy to take it,
// and the report is dropped: the next one says where the pointer is by then.
class PointerSender : public QObject {
    Q_OBJECT
public:
    // The loupe's socket in folder (a private runtime folder); no folder, no reports.
    explicit PointerSender(const QString &folder, QObject *parent = nullptr);
    // In the user's private runtime folder.
    explicit PointerSender(QObject *parent = nullptr);
    // Says "away" if the last report was a position: the program is ending.
    ~PointerSender() override;

    QString socketPath() const { return m_path; }

public slots:
    void pointerAt(QPoint device);
    void pointerAway();

private:
    void send(const shared::PointerMessage &message);

    QString m_path;
    QByteArray m_address;
    int m_fd = -1;
    bool m_over = false; // the last report sent was a position
    QPoint m_last{-1, -1};
};

} // namespace platform
