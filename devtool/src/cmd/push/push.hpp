#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm dev push / qm push: build (or take a ready package) and install on the device.
cli::Exit push(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
