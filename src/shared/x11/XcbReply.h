// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>
#include <memory>

namespace shared::x11 {

// xcb hands out replies and errors allocated with malloc, for the caller to free.
struct XcbFree {
    void operator()(void *p) const { std::free(p); }
};

template<typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// Takes ownership of what an xcb_*_reply call returned (null included).
template<typename T> XcbReply<T> xcbReply(T *reply) { return XcbReply<T>(reply); }

} // namespace shared::x11
