#pragma once

#include "plugininterfaces/HttpTransport.h"

#include <QObject>

class HttpPlugin : public QObject, public HttpTransportFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HttpTransportFactory_iid)
    Q_INTERFACES(HttpTransportFactory)

public:
    HttpTransport *createTransport() override;
};
