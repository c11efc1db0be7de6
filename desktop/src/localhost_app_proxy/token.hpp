#pragma once
// The proxy's path token: 32 random bytes as 64 lower-case hex digits.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/hex/hex.hpp"

namespace pollux::ops_proxy {

// 32 bytes from the system's CSPRNG, written with hex_lower.
std::string new_proxy_token();

// Compares in time that depends on the lengths only, never on where the texts differ.
bool same_token(std::string_view given, std::string_view token);

}  // namespace pollux::ops_proxy
