// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

namespace platform {

// Reads the system's font configuration on another core while the toolkit starts and connects to
// the display. Parsing it is a third of a start's work, and the first text measured would wait
// for it on the main thread; the library keeps one configuration for the whole process.
class FontConfigLoader {
public:
    FontConfigLoader();
    ~FontConfigLoader();
    FontConfigLoader(const FontConfigLoader &) = delete;
    FontConfigLoader &operator=(const FontConfigLoader &) = delete;

    // Returns once the configuration is loaded (or could not be): call it before the first text.
    void wait();

private:
    std::thread m_thread;
};

} // namespace platform
