#pragma once
#include <span>
#include <string>
#include <string_view>

namespace webhost::core {

// The configured policy with `script-src` made to hold 'self' and then `hashes`, in order.
// Without hashes the policy is returned as configured.
std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string_view> hashes);

// Whether `script-src` already allows every inline script ('unsafe-inline'); a hash added to such
// a directive would switch that off.
bool allows_inline_scripts(std::string_view policy);

}  // namespace webhost::core
