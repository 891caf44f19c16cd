// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {

// A translucent window that can leave out its own drawing, so that a grab of the screen sees
// what lies beneath it. While hidden, it paints every pixel fully transparent.
class SeeThrough {
public:
    virtual void setSheetHidden(bool hidden) = 0;

protected:
    ~SeeThrough() = default;
};

} // namespace platform
