// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {

// Tells whether the mount table changed since the last call: the kernel marks
// /proc/self/mountinfo with a priority event at every mount and unmount. The first call says
// yes; so does every call when the file cannot be watched.
class MountWatch {
public:
    MountWatch();
    ~MountWatch();
    MountWatch(const MountWatch &) = delete;
    MountWatch &operator=(const MountWatch &) = delete;

    bool changed();

private:
    int m_fd = -1;
    bool m_first = true;
};

} // namespace platform
