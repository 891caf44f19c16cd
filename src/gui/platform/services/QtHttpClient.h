// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/HttpClient.h"

#include <memory>

class HttpTransport;

namespace platform {

// HttpClient over the HTTP plugin's transport (QtNetwork), loaded at the first request.
class QtHttpClient : public HttpClient {
    Q_OBJECT
public:
    explicit QtHttpClient(QObject *parent = nullptr);
    ~QtHttpClient() override;

protected:
    void start(quint64 id, const QUrl &url) override;
    void cancel(quint64 id) override;

private:
    std::unique_ptr<HttpTransport> m_transport;
    quint64 m_id = 0;
};

} // namespace platform
