// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QUrl>

namespace platform {
class HttpClient;
}

// The version check: one GET of the version file per request; the dialog comes when the reply
// or the failure arrives, and its buttons open the download page or the file itself. Nothing
// shows while a check is under way.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    explicit VersionCheck(QObject *parent = nullptr);

    // Outcomes are reported to the user; the panel's opening turns it on.
    bool AlertVerAjour = false;

    // One asynchronous GET of the version file; one still pending is dropped.
    void start();
    // The HTTP client: none until the first check.
    platform::HttpClient *Socket_Ver_MaJ() const { return m_socket; }

    void Socket_Ver_MaJ_PageReceived(const QUrl &url, int status, const QByteArray &content);
    void Socket_Ver_MaJ_Error(int code);

private:
    platform::HttpClient *m_socket = nullptr;
};
