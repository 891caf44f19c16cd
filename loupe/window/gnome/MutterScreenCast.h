// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <memory>

namespace loupe {

// GNOME's screen cast on the session bus (org.gnome.Mutter.ScreenCast): the whole desktop as a
// PipeWire video stream without the pointer, once its first frame has come; the pointer and the
// screens come from desktop. Built without QtDBus or libpipewire, it gives nothing.
std::unique_ptr<ScreenSource> connectMutterScreenCast(ScreenSource &desktop);

} // namespace loupe
