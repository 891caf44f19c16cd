// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/QtNetworkAccess.h"

#include "gui/platform/services/QtHttpClient.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

// Returns a new QtHttpClient owned by parent through QObject parenting; the HTTP plugin is not
// loaded here but at the client's first request.
HttpClient *QtNetworkAccess::makeHttpClient(QObject *parent) { return new QtHttpClient(parent); }

// Hands the URL to the desktop's default handler for its scheme; whether that succeeded is not
// reported back.
void QtNetworkAccess::openUrl(const QUrl &url) { QDesktopServices::openUrl(url); }

} // namespace platform
