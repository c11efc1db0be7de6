#pragma once
// Who may call which command, and the scopes the file-system and opener plug-ins check.
#include <vector>

#include "webhost/config.hpp"

namespace quillmar::config {

std::vector<webhost::CommandGrant> command_grants();
webhost::Scope fs_scope();
webhost::Scope opener_scope();

}  // namespace quillmar::config
