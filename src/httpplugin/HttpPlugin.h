// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plugininterfaces/HttpTransport.h"

#include <QObject>

// The plugin's instance, which Qt finds by the HttpTransportFactory interface id and which hands
// out transports.
class HttpPlugin : public QObject, public HttpTransportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HttpTransportFactory_iid)
    Q_INTERFACES(HttpTransportFactory)

public:
    // Each call makes a new NetworkTransport, which the caller then owns.
    HttpTransport *createTransport() override;
};
