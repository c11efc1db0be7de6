#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm login: a device session through Home, directly, or through the hub's relay.
cli::Exit login(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
