#pragma once
// Opening with the system's default program (GIO), never through a shell. No scope check:
// callers that act for page script check their scope first.
#include <string>

#include "webhost/result.hpp"

namespace webhost::plugins {

Result<void> open_url_with_default(const std::string& url);
Result<void> open_path_with_default(const std::string& path);

}  // namespace webhost::plugins
