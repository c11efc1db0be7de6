#pragma once
// Validation of RFC 3339 date-time texts (the manifest's `pub_date`).
#include <string_view>

#include "webhost/result.hpp"

namespace pollux::update {

// "2026-12-17T20:00:00Z", "2026-12-17t20:00:00.5+08:00" and the like; the error says what is wrong.
webhost::Result<void> check_rfc3339(std::string_view text);

}  // namespace pollux::update
