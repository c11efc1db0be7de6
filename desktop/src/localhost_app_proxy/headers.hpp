#pragma once
// Header lists as the proxy sees them (name as received, value) and the filter that both
// directions share.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pollux::ops_proxy {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Tab or visible ASCII only.
bool is_visible_header_value(std::string_view value);

// The lower-cased, trimmed pieces of every `connection` value made of visible ASCII.
std::vector<std::string> connection_header_tokens(const HeaderList& headers);

// A copy without hop-by-hop, credential, cookie, redirect and framework headers and without
// the names that `connection` lists; every other header keeps all its values, in order.
HeaderList filter_forwarded_headers(const HeaderList& headers);

}  // namespace pollux::ops_proxy
