#include "HttpPlugin.h"

#include "NetworkTransport.h"

HttpTransport *HttpPlugin::createTransport()
{
    return new NetworkTransport;
}
