// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/Folders.h"
#include "gui/platform/linux/MountWatch.h"

namespace platform {

// The folders as the XDG rules place them; the volumes from the kernel's mount table.
class XdgFolders : public Folders {
public:
    QString preferencesFolder() override;
    bool makeFolder(const QString &path) override;
    QString picturesFolder() override;
    QString documentsFolder() override;
    QString applicationsFolder() override;
    QString applicationDirPath() override;
    QString executablePath() override;
    QList<Volume> mountedVolumes() override;

private:
    MountWatch m_mounts;
    QList<Volume> m_volumes; // as last read
};

} // namespace platform
