// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// Addresses of the author's web server and mail, built from the settings chosen at build time.
namespace WebAddress {

inline constexpr QStringView VersionFilePath = u"/site/programmes/quillware/Veilometer_V.txt";
inline constexpr QStringView FaqPath = u"/site/programmes/quillware/Veilometer_FAQ.html";

// The web site's base (scheme, host, optional port): the override when it is an http or https
// address with a host, else the built-in one. A path, query or fragment in either is dropped.
QUrl siteBase(const QString &override, const QString &builtIn);

// A page of the site at an absolute path.
QUrl page(const QUrl &base, QStringView path);

// "mailto:" the address, with the subject percent-encoded as a mail URL requires (RFC 6068):
// every mail client reads it back as the same text.
QUrl mailTo(const QString &address, const QString &subject);

} // namespace WebAddress
