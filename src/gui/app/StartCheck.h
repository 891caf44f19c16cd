#pragma once

#include <optional>

// What happens before the application object exists: the command line is read, --help and
// --version answered, a missing display reported in one line. Returns the exit status when
// the program must end there.
namespace StartCheck {
std::optional<int> run(int argc, char **argv);
}
