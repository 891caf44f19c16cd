// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/InstanceClaim.h"

#include <optional>

// What happens before the windows exist: the command line is read, --help and --version
// answered, a missing display reported in one line, the one-copy rule settled. Each returns the
// exit status when the program must end there.
namespace StartCheck {
std::optional<int> run(int argc, char **argv);

// A copy that answered ends this start quietly (0); one that does not answer is named in one
// line (1); a rule that cannot be kept is said in one line and this copy runs.
std::optional<int> afterClaim(const platform::InstanceClaim &claim, int argc, char **argv);
} // namespace StartCheck
