// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// The author's web site and address. The site's base is set when the program is built; the
// environment variable VEILOMETER_WEB_BASE replaces it at run time (a mirror, a local test server).
namespace WebSite {
QUrl base();                    // scheme, host and port, no path: the site's root
QUrl page(const QString &path); // a page of the author's web server
QUrl faqPage();
QUrl versionFile();
QString authorEmail();
QUrl mailToAuthor(); // a new message with the program's name and version as subject
} // namespace WebSite
