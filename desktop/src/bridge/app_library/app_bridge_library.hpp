#pragma once
// The app-bridge script library, compiled in from quillmar_app_bridge.js.
#include <string_view>

namespace pollux::app_library {

// The whole library text; it begins with ";\n" so that it can follow injected assignments.
std::string_view app_bridge_library();

}  // namespace pollux::app_library
