#pragma once
#include <vector>

#include "core/command.hpp"
#include "webhost/invocation.hpp"

namespace pollux::host {

// The program's 24 own commands, in the order of the command list.
std::vector<core::CommandSpec> own_commands();

// The dispatcher start-up installs.
webhost::CommandHandler invoke_handler();

}  // namespace pollux::host
