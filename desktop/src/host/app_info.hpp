#pragma once
#include <string>

#include "core/reply_json.hpp"

namespace pollux::host {

struct AppInfo {
  std::string name;
  std::string version;
};
POLLUX_JSON_RECORD(AppInfo, name, version)

// Fixed texts of this command; not the configuration's identity.
AppInfo app_info();

}  // namespace pollux::host
