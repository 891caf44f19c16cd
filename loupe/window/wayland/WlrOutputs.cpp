// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wayland/WlrOutputs.h"

#include "logic/OutputRegion.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>

namespace loupe {

namespace {

using Output = WlrOutputs::Output;

// Only position and transform are kept; physical size, make and model are ignored.
void onGeometry(void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char *, const char *,
                int32_t transform)
{
    auto *output = static_cast<Output *>(data);
    output->position = QPoint(x, y);
    output->transform = transform;
}

// Outputs may announce several modes; only the one flagged current sets mode.
void onMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output *>(data)->mode = QSize(width, height);
}

// Values are stored as each event arrives; nothing is deferred to done.
void onDone(void *, wl_output *) {}

void onScale(void *data, wl_output *, int32_t factor) { static_cast<Output *>(data)->scale = factor; }

void onText(void *, wl_output *, const char *) {}

// The name and description events share one handler that ignores them.
const wl_output_listener outputListener = {onGeometry, onMode, onDone, onScale, onText, onText};

void onLogicalPosition(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    static_cast<Output *>(data)->logicalPosition = QPoint(x, y);
}

void onLogicalSize(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    static_cast<Output *>(data)->logicalSize = QSize(width, height);
}

void onXdgDone(void *, zxdg_output_v1 *) {}
void onXdgText(void *, zxdg_output_v1 *, const char *) {}

const zxdg_output_v1_listener xdgListener = {onLogicalPosition, onLogicalSize, onXdgDone, onXdgText, onXdgText};

// The xdg object is destroyed before its wl_output. Bindings older than version 3 have no release
// request, so only their proxy is destroyed locally.
void release(Output &output)
{
    if (output.xdg)
        zxdg_output_v1_destroy(output.xdg);
    if (output.output) {
        if (wl_output_get_version(output.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(output.output);
        else
            wl_output_destroy(output.output);
    }
}

} // namespace

// xdg-output's rectangle is used only once both its position and its size have arrived; until
// then, logicalFromMode derives one from mode, scale and transform.
QRect WlrOutputs::Output::logical() const
{
    if (logicalPosition && logicalSize)
        return QRect(*logicalPosition, *logicalSize);
    return logicalFromMode(position, mode, scale, transform);
}

WlrOutputs::~WlrOutputs()
{
    for (auto &output : m_outputs)
        release(*output);
    if (m_xdgManager)
        zxdg_output_manager_v1_destroy(m_xdgManager);
}

void WlrOutputs::add(wl_registry *registry, std::uint32_t name, std::uint32_t version)
{
    auto output = std::make_unique<Output>();
    output->name = name;
    // Version 2 brings the scale; 3 the release request. Names and descriptions are not needed.
    output->output = static_cast<wl_output *>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min<std::uint32_t>(version, 3)));
    wl_output_add_listener(output->output, &outputListener, output.get());
    // With the xdg manager already bound, a new output is described at once; otherwise
    // useXdgOutput describes it later.
    if (m_xdgManager)
        describe(*output);
    m_outputs.push_back(std::move(output));
}

void WlrOutputs::remove(std::uint32_t name)
{
    // An unknown name is ignored. Only the first entry with that name is released.
    const auto it = std::find_if(m_outputs.begin(), m_outputs.end(), [&](const auto &o) { return o->name == name; });
    if (it == m_outputs.end())
        return;
    release(**it);
    m_outputs.erase(it);
}

void WlrOutputs::useXdgOutput(zxdg_output_manager_v1 *manager)
{
    m_xdgManager = manager;
    for (auto &output : m_outputs)
        describe(*output);
}

void WlrOutputs::describe(Output &output)
{
    // This guard keeps an output described at add from getting a second xdg object when
    // useXdgOutput runs.
    if (output.xdg)
        return;
    output.xdg = zxdg_output_manager_v1_get_xdg_output(m_xdgManager, output.output);
    zxdg_output_v1_add_listener(output.xdg, &xdgListener, &output);
}

// Rects come in the order of m_outputs, so index i here matches output(i).
QList<QRect> WlrOutputs::layout() const
{
    QList<QRect> rects;
    for (const auto &output : m_outputs)
        rects << output->logical();
    return rects;
}

} // namespace loupe
