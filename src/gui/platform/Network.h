// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QObject;
class QUrl;

namespace platform {

class HttpClient;

// The web: pages fetched by the program, pages shown in the user's browser or mailer.
class Network {
public:
    virtual ~Network() = default;

    // A new HTTP client, owned by parent.
    virtual HttpClient *makeHttpClient(QObject *parent) = 0;
    virtual void openUrl(const QUrl &url) = 0;
};

// The implementation in use (PlatformLoader.cpp).
Network &network();

} // namespace platform
