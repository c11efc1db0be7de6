#pragma once
#include <string>

#include "cli/command.hpp"

namespace qm::login {
// Prompts on standard output and reads one line from standard input, trimmed;
// on a terminal the typed characters are not shown.
std::string readPassword(const cli::Io& io);
}  // namespace qm::login
