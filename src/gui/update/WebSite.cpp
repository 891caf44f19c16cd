#include "update/WebSite.h"

namespace WebSite {

QUrl page(const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral(VEILOMETER_WEB_HOST));
    url.setPath(path);
    return url;
}

QUrl faqPage()
{
    return page(QStringLiteral("/site/programmes/quillware/Veilometer_FAQ.html"));
}

QString authorEmail()
{
    return QStringLiteral(VEILOMETER_AUTHOR_EMAIL);
}

} // namespace WebSite
