#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// Prints the saved device and user and whether a session token is kept; never fails.
cli::Exit whoami(cli::Factory& f);
}  // namespace qm::cmd
