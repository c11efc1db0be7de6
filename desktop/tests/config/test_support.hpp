#pragma once
// Helpers shared by the configuration tests: the build folder the table was made from,
// Brotli decoding and CSP hashes computed independently of the generator.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace quillmar::config::testing {

using Bytes = std::vector<std::uint8_t>;

// Every file of the embedded build folder by table path ("/index.html"), in byte order.
std::map<std::string, Bytes> read_dist();

Bytes brotli_decode(std::span<const std::uint8_t> stream);

// "'sha256-<base64>'"
std::string csp_hash(std::span<const std::uint8_t> bytes);

// The text between the tags of every script element without a src attribute.
std::vector<std::string> inline_scripts(const std::string& html);

std::string base64_decode(const std::string& text);

}  // namespace quillmar::config::testing
