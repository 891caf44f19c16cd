// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/Network.h"

namespace platform {

// Pages fetched through the HTTP plugin; pages shown by the desktop's browser or mailer.
class QtNetworkAccess : public Network {
public:
    HttpClient *makeHttpClient(QObject *parent) override;
    void openUrl(const QUrl &url) override;
};

} // namespace platform
