// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// What a start learns from the one-copy rule.
struct InstanceClaim {
    enum class Outcome {
        Runs,       // this is the copy that runs
        HandedOver, // another copy runs and answered: it comes to the front, this one ends
        NoAnswer,   // another copy holds the rule but did not answer in time
    };
    Outcome outcome = Outcome::Runs;
    qint64 runningPid = 0; // NoAnswer: the copy that holds the rule, 0 when unknown
    QString problem;       // Runs without the rule: why, in one line; empty otherwise
};

} // namespace platform
