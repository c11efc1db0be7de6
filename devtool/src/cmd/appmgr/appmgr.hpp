#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm appmgr: writes appmgr.json in place, the slug defaulting to the folder's name.
cli::Exit appmgr(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
