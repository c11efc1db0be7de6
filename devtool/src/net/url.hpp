#pragma once
// Absolute http(s) URLs as the client accepts them: no scheme guessing.
#include <string>

#include "core/result.hpp"

namespace qm::net {

struct UrlParts {
  std::string scheme, host, port;  // port filled in from the scheme when absent
};

Result<UrlParts> parseUrl(const std::string& url);
bool sameOrigin(const UrlParts& a, const UrlParts& b);

}  // namespace qm::net
