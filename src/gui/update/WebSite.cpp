// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/update/WebSite.h"

#include "core/update/WebAddress.h"
#include "core/util/Version.h"

namespace WebSite {

QUrl base()
{
    // base() is read again at every call, so each page built from it follows the environment
    // variable as it stands at that moment.
    return WebAddress::siteBase(qEnvironmentVariable("VEILOMETER_WEB_BASE"), QStringLiteral(VEILOMETER_WEB_BASE));
}

QUrl page(const QString &path) { return WebAddress::page(base(), path); }

QUrl faqPage() { return WebAddress::page(base(), WebAddress::FaqPath); }

QUrl versionFile() { return WebAddress::page(base(), WebAddress::VersionFilePath); }

QString authorEmail() { return QStringLiteral(VEILOMETER_AUTHOR_EMAIL); }

QUrl mailToAuthor()
{
    // The subject is the fixed phrase "A propos de Veilometer " followed directly by the version
    // text.
    return WebAddress::mailTo(authorEmail(), QStringLiteral("A propos de Veilometer ") + Version::text());
}

} // namespace WebSite
