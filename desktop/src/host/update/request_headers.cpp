/*
 * Builds the header list for update requests as name and value pairs in a fixed order. One
 * function turns optional identifiers into headers and fails on the first value holding a
 * forbidden control character; the other adds a fallback header without overriding one already
 * there.
 */
#include "host/update/request_headers.hpp"

#include <algorithm>
#include <strings.h>

namespace pollux::update {
namespace {

bool valid_header_value(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char ch) {
    // Plain char may be signed, so without the cast a UTF-8 byte such as 0xC3 would be negative,
    // fall below 0x20 and be refused.
    const auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\t') || c == 0x7F;
  });
}

}  // namespace

webhost::Result<Headers> identifying_headers(const std::optional<std::string>& install_id,
                                             const std::optional<std::string>& account_id,
                                             const std::optional<std::string>& channel) {
  Headers headers;
  const std::pair<const char*, const std::optional<std::string>*> named[] = {
      {"X-Install-Id", &install_id}, {"X-Account-Id", &account_id}, {"X-Channel", &channel}};
  for (const auto& [name, value] : named) {
    if (!*value || (*value)->empty()) continue;
    if (!valid_header_value(**value)) return webhost::fail("failed to parse header value");
    headers.emplace_back(name, **value);
  }
  return headers;
}

Headers with_default_header(Headers headers, const std::string& name, const std::string& value) {
  const bool present = std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
    return ::strcasecmp(h.first.c_str(), name.c_str()) == 0;
  });
  if (!present) headers.emplace_back(name, value);
  return headers;
}

}  // namespace pollux::update
