/*
 * Draws correlation ids from an atomic counter, so that concurrent callers sharing it never get
 * the same value.
 */
#include "bridge/applink/correlation_id.hpp"

#include <cstdio>
#include <limits>

namespace pollux::applink {

std::atomic<std::uint64_t> app_link_correlation_counter{1};

std::string format_app_link_correlation_id(std::uint64_t value) {
  // Room for 16 digits and the terminating null; the value 255 gives "app-link-00000000000000ff".
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return std::string("app-link-") + digits;
}

webhost::Result<std::string, AppLinkError> next_app_link_correlation_id(
    std::atomic<std::uint64_t>& counter) {
  std::uint64_t value = counter.load();
  // A failed exchange reloads the value, so the exhaustion check runs again before each attempt.
  do {
    if (value == std::numeric_limits<std::uint64_t>::max()) {
      return webhost::Err{app_link_error("APP_LINK_BROKER_FAILED", "AppLink correlation generation 已耗尽")};
    }
  } while (!counter.compare_exchange_weak(value, value + 1));
  return format_app_link_correlation_id(value);
}

}  // namespace pollux::applink
