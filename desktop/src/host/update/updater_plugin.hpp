#pragma once
// plugin:updater — the self-updater for pages: check, download (verified), install.
#include <memory>

#include "webhost/plugin.hpp"

namespace pollux::update {

std::unique_ptr<webhost::Plugin> make_updater_plugin();

}  // namespace pollux::update
