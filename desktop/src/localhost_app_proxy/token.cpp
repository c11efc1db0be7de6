/*
 * Draws the proxy's path token from libsodium's random source and compares presented tokens with
 * it.
 */
#include "localhost_app_proxy/token.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace pollux::ops_proxy {

std::string new_proxy_token() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  std::array<std::uint8_t, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string token = hex_lower(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return token;
}

// sodium_memcmp reads token.size() bytes from both sides, so the sizes have to match first.
bool same_token(std::string_view given, std::string_view token) {
  return given.size() == token.size() && sodium_memcmp(given.data(), token.data(), token.size()) == 0;
}

}  // namespace pollux::ops_proxy
