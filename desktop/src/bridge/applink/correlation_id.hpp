#pragma once
// Correlation ids: "app-link-" and a process-wide counter as 16 lower-case hex digits.
#include <atomic>
#include <cstdint>
#include <string>

#include "bridge/applink/app_link_error.hpp"
#include "webhost/result.hpp"

namespace pollux::applink {

extern std::atomic<std::uint64_t> app_link_correlation_counter;

// Draws the next id from `counter`; fails for good once the counter reaches 2^64 - 1.
webhost::Result<std::string, AppLinkError> next_app_link_correlation_id(
    std::atomic<std::uint64_t>& counter = app_link_correlation_counter);

std::string format_app_link_correlation_id(std::uint64_t value);

}  // namespace pollux::applink
