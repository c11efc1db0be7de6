#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm status <slug>: the device's report on an installed app.
cli::Exit status(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
