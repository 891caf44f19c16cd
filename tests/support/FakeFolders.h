// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeRecord.h"
#include "gui/platform/Folders.h"

namespace platform {

// The folders and volumes the script names.
class FakeFolders : public Folders {
public:
    // Holds the record by reference, so the record must outlive this double; every answer is read
    // at each call, so a test may change the record's folders after construction.
    explicit FakeFolders(FakeRecord &record) : r(record) {}

    QString preferencesFolder() override { return r.prefsFolder; }
    bool makeFolder(const QString &path) override;
    QString picturesFolder() override { return r.pictures; }
    QString documentsFolder() override { return r.documents; }
    QString applicationsFolder() override { return r.applications; }
    QString applicationDirPath() override { return r.appDir; }
    QString executablePath() override { return r.executable; }
    // The volume list is handed back whole; a fresh record holds just the root volume.
    QList<Volume> mountedVolumes() override { return r.volumes; }

private:
    FakeRecord &r;
};

} // namespace platform
