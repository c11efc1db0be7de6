#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm init: a new app folder with descriptors and a small Go HTTP server.
cli::Exit init(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
