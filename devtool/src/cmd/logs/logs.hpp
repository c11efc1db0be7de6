#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm logs <slug> [--lines N]: the slug may stand before or after the flags.
cli::Exit logs(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
