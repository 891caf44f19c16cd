// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeRecord.h"
#include "gui/platform/Network.h"

namespace platform {

// HTTP clients that answer from the script; pages opened are recorded.
class FakeNetwork : public Network {
public:
    explicit FakeNetwork(FakeRecord &record) : r(record) {}

    HttpClient *makeHttpClient(QObject *parent) override;
    void openUrl(const QUrl &url) override { r.urls.append(url); }

private:
    FakeRecord &r;
};

} // namespace platform
