#pragma once
#include "cli/command.hpp"

namespace qm::cli {
// Runs the command named by args[0] and returns the exit status; failures are
// printed here as "✗ " + message on standard error.
int dispatch(Factory& f, const Args& args);
}  // namespace qm::cli
