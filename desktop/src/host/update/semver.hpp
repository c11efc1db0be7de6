#pragma once
// Semantic versions as the updater compares them.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::update {

struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;    // dot-separated identifiers after '-'
  std::vector<std::string> build;  // dot-separated identifiers after '+'

  // Canonical text: "1.2.3", then "-pre" and "+build" when present.
  std::string text() const;
};

// Strict Semantic Versioning 2.0.0 text (no leading 'v', no leading zeros in numbers).
webhost::Result<Version> parse_version(std::string_view text);

// Precedence of Semantic Versioning 2.0.0, then the build parts as a last tie-break (compared
// like pre-release parts, a missing build part lowest), so "2.2.3+1" is above "2.2.3".
std::strong_ordering compare_versions(const Version& a, const Version& b);

}  // namespace pollux::update
