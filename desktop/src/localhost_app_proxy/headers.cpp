/*
 * Removes headers that must not cross the proxy, using fixed names, fixed prefixes and the names
 * that the message's own connection headers list. The listed names are gathered from the whole
 * list before filtering starts, so a connection header also affects headers that stand before it.
 * Names are compared in lower case, but the surviving headers are copied as received.
 */
#include "localhost_app_proxy/headers.hpp"

#include <algorithm>
#include <array>

namespace pollux::ops_proxy {
namespace {

// Entries must be lower case, because they are compared with lower-cased names; the same holds for
// the prefixes below.
constexpr std::array<std::string_view, 13> kDroppedNames = {
    "te",         "host",       "cookie",     "trailer",       "upgrade",
    "refresh",    "location",   "connection", "keep-alive",    "set-cookie",
    "x-mc-token", "authorization", "transfer-encoding"};

// The web-view framework's own headers go with the relay and the host's own.
constexpr std::array<std::string_view, 5> kDroppedPrefixes = {"proxy-", "sec-websocket-", "x-quillmar-",
                                                              "webhost-", "x-webhost-"};

// Changes A to Z only and does not depend on the locale; other bytes stay as they are.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

bool is_dropped(const std::string& lower_name, const std::vector<std::string>& listed) {
  if (std::find(kDroppedNames.begin(), kDroppedNames.end(), lower_name) != kDroppedNames.end()) return true;
  for (auto prefix : kDroppedPrefixes) {
    if (lower_name.starts_with(prefix)) return true;
  }
  return std::find(listed.begin(), listed.end(), lower_name) != listed.end();
}

}  // namespace

bool is_visible_header_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c == '\t' || (c >= 0x20 && c <= 0x7E);
  });
}

std::vector<std::string> connection_header_tokens(const HeaderList& headers) {
  std::vector<std::string> tokens;
  for (const auto& [name, value] : headers) {
    // A connection header may occur several times, and the tokens of all readable ones are
    // collected. One with other bytes adds no tokens, but is itself still dropped by name.
    if (ascii_lower(name) != "connection" || !is_visible_header_value(value)) continue;
    std::string_view rest = value;
    for (;;) {
      const auto comma = rest.find(',');
      // Without a comma the count is npos, so the last piece is the whole rest. "Close, X-Foo"
      // gives "close" and "x-foo".
      tokens.push_back(ascii_lower(trim(rest.substr(0, comma))));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return tokens;
}

HeaderList filter_forwarded_headers(const HeaderList& headers) {
  const auto listed = connection_header_tokens(headers);
  HeaderList out;
  for (const auto& header : headers) {
    // An empty token matches no name: header names are never empty.
    if (!is_dropped(ascii_lower(header.first), listed)) out.push_back(header);
  }
  return out;
}

}  // namespace pollux::ops_proxy
