#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm trace ls | qm trace show <id>: the account's agent traces.
cli::Exit trace(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
