// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/QtHttpClient.h"

#include "plugininterfaces/HttpTransport.h"
#include "gui/platform/services/Plugins.h"

#include <QTimer>

namespace platform {

namespace {
// QNetworkReply::UnknownNetworkError, reported when the plugin cannot be loaded.
constexpr int NoTransportError = 99;
} // namespace

QtHttpClient::QtHttpClient(QObject *parent) : HttpClient(parent) {}

QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::start(quint64 id, const QUrl &url)
{
    m_id = id;
    if (!m_transport) {
        auto *factory =
            qobject_cast<HttpTransportFactory *>(programPlugin(QStringLiteral(VEILOMETER_HTTP_PLUGIN_FILE)));
        if (factory)
            m_transport.reset(factory->createTransport());
    }
    if (!m_transport) {
        // Reported on the event loop, as a transfer would be.
        QTimer::singleShot(0, this, [this, id] { finishWithError(id, NoTransportError); });
        return;
    }
    HttpTransport::Callbacks callbacks;
    callbacks.page = [this, id, url](int status, const QByteArray &body) { finishWithPage(id, url, status, body); };
    callbacks.error = [this, id](int code) { finishWithError(id, code); };
    m_transport->get(url, {TransferTimeoutMs, BodyLimit, MaxRedirects}, std::move(callbacks));
}

void QtHttpClient::cancel(quint64 id)
{
    if (id == m_id && m_transport)
        m_transport->cancel();
}

} // namespace platform
