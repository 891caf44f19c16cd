#include "httpplugin/HttpPlugin.h"

#include "httpplugin/NetworkTransport.h"

HttpTransport *HttpPlugin::createTransport()
{
    return new NetworkTransport;
}
