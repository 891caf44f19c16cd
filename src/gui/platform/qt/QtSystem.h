// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/System.h"

#include <QElapsedTimer>

namespace platform {

class SingleInstance;
class SpaceKeyState;

// The session as Qt and the process see it; the one-copy rule through a socket in a private
// runtime folder.
class QtSystem : public System {
public:
    QtSystem();
    ~QtSystem() override;

    void watchTermination() override;
    quint64 ticks() override;
    bool altKey() override;
    bool shiftKey() override;
    bool ctrlKey() override;
    bool spaceKey() override;
    void setClipboardText(const QString &text) override;
    InstanceClaim claimSingleInstance() override;
    void quit(int status) override;

private:
    QElapsedTimer m_clock;
    SpaceKeyState *m_space = nullptr;
    SingleInstance *m_instance = nullptr;
};

} // namespace platform
