// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct wl_output;
struct wl_registry;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace loupe {

// The compositor's outputs and their places in its layout: xdg-output's logical rectangle when
// the compositor has it (exact under fractional scales), else one made from wl_output's mode
// and scale.
class WlrOutputs {
public:
    struct Output {
        std::uint32_t name = 0; // the registry's
        wl_output *output = nullptr;
        zxdg_output_v1 *xdg = nullptr;
        QPoint position; // wl_output geometry
        QSize mode;      // current mode, in the output's pixels
        int scale = 1;
        int transform = 0;
        std::optional<QPoint> logicalPosition; // xdg-output
        std::optional<QSize> logicalSize;
        QRect logical() const;
    };

    WlrOutputs() = default;
    ~WlrOutputs();
    WlrOutputs(const WlrOutputs &) = delete;
    WlrOutputs &operator=(const WlrOutputs &) = delete;

    void add(wl_registry *registry, std::uint32_t name, std::uint32_t version);
    void remove(std::uint32_t name);
    // Asks every output for its logical rectangle; the answers come with the next round trip.
    void useXdgOutput(zxdg_output_manager_v1 *manager);

    QList<QRect> layout() const;
    wl_output *output(int index) const { return m_outputs[std::size_t(index)]->output; }

private:
    void describe(Output &output);

    zxdg_output_manager_v1 *m_xdgManager = nullptr;
    std::vector<std::unique_ptr<Output>> m_outputs;
};

} // namespace loupe
