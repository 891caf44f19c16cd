// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/ModalNotifier.h"

ModalNotifier &ModalNotifier::instance()
{
    static ModalNotifier notifier;
    return notifier;
}
