#pragma once
// Minisign signature verification: legacy signatures over the data ("Ed") and pre-hashed
// ones over its BLAKE2b-512 digest ("ED"), plus the global signature over the trusted comment.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "webhost/result.hpp"

namespace pollux::update {

// `public_key_base64` is the base64 of a minisign public-key file, `signature_base64` the base64
// of a minisign signature file, both as the updater settings and the manifest carry them.
webhost::Result<void> verify_minisign(std::span<const std::uint8_t> data,
                                      std::string_view public_key_base64,
                                      std::string_view signature_base64);

// Standard (RFC 4648) base64 without line breaks.
webhost::Result<std::string> decode_base64(std::string_view text);

}  // namespace pollux::update
