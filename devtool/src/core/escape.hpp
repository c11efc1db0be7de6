#pragma once
// Percent-escaping of URL query values and path segments.
#include <string>
#include <string_view>

namespace qm {

// Query value: unreserved bytes kept, blank as "+", the rest as %XX.
std::string queryEscape(std::string_view s);
// One path segment: unreserved bytes and $&+:=@ kept, the rest (blank included) as %XX.
std::string pathSegmentEscape(std::string_view s);

}  // namespace qm
