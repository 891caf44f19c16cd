// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/FontConfigLoader.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

FontConfigLoader::FontConfigLoader()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the toolkit loads it itself, as it would have.
    }
}

FontConfigLoader::~FontConfigLoader() { wait(); }

void FontConfigLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
