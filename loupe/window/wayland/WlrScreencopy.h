// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/wayland/ShmBuffer.h"
#include "window/wayland/WlrOutputs.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

struct wl_display;
struct wl_registry;
struct wl_shm;
struct zwlr_screencopy_manager_v1;

namespace loupe {

// A Wayland connection of the loupe's own that copies regions of the compositor's outputs
// into one shared-memory buffer, through wlroots screen-copy. Qt's own connection is X11
// (XWayland), so nothing here runs in Qt's event loop: each grab waits for its frame.
class WlrScreencopy {
public:
    struct Connection {
        bool reachable = false;
        std::unique_ptr<WlrScreencopy> capture; // set when the compositor offers screen-copy
    };
    // display: a socket name or path, as WAYLAND_DISPLAY takes it; empty for libwayland's default.
    static Connection connect(const QString &display);
    ~WlrScreencopy();
    WlrScreencopy(const WlrScreencopy &) = delete;
    WlrScreencopy &operator=(const WlrScreencopy &) = delete;

    // area in desktop coordinates; the whole of it, pixels off every output left black. A null
    // image when the compositor fails or the connection is lost.
    QImage grab(const QRect &area);

    // Handlers of the protocol's events.
    void global(wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t version);
    void globalRemoved(std::uint32_t name);
    struct Frame;

private:
    explicit WlrScreencopy(wl_display *display);
    bool roundTrip();
    bool waitFor(const std::function<bool()> &done);
    QImage copyRegion(int output, const QRect &local);

    struct Disconnect {
        void operator()(wl_display *display) const;
    };
    std::unique_ptr<wl_display, Disconnect> m_connection; // first made, last gone
    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_shm *m_shm = nullptr;
    zwlr_screencopy_manager_v1 *m_manager = nullptr;
    WlrOutputs m_outputs;
    ShmBuffer m_buffer;
};

} // namespace loupe
