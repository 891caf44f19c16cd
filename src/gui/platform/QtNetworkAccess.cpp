/*
 * Makes one new QtHttpClient per call, owned by parent, and hands links to the desktop's opener.
 */
#include "gui/platform/QtNetworkAccess.h"

#include "gui/platform/QtHttpClient.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

HttpClient *QtNetworkAccess::makeHttpClient(QObject *parent)
{
    return new QtHttpClient(parent);
}

void QtNetworkAccess::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace platform
