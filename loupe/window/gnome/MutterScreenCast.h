// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <functional>
#include <memory>

namespace loupe {

// GNOME's screen cast on the session bus (org.gnome.Mutter.ScreenCast): the whole desktop as a
// PipeWire video stream without the pointer. Set up without waiting: settled(true) once its first
// frame has come, settled(false) when mutter is not there or the cast cannot start. The pointer,
// like the screens, comes from desktop (mutter is not asked for it beside the frames: see the
// .cpp). When the cast breaks later (PipeWire or mutter gone, the session closed), settled(false)
// is called and no pixels come any more. Built without QtDBus or libpipewire, it gives nothing.
std::unique_ptr<ScreenSource> connectMutterScreenCast(ScreenSource &desktop, std::function<void(bool)> settled);

} // namespace loupe
