// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/update/WebAddress.h"

namespace WebAddress {

namespace {

QUrl asBase(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()
        || !url.userInfo().isEmpty())
        return {};
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    base.setPort(url.port());
    return base;
}

} // namespace

QUrl siteBase(const QString &override, const QString &builtIn)
{
    const QUrl chosen = asBase(override);
    return chosen.isValid() ? chosen : asBase(builtIn);
}

QUrl page(const QUrl &base, QStringView path)
{
    QUrl url = base;
    url.setPath(path.toString());
    return url;
}

QUrl mailTo(const QString &address, const QString &subject)
{
    // '@' stays as it is; anything that could end the address or start a header is encoded.
    QByteArray text =
        "mailto:" + QUrl::toPercentEncoding(address, "@") + "?Subject=" + QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

} // namespace WebAddress
