#pragma once
// The identifying headers both update requests carry.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::update {

using Headers = std::vector<std::pair<std::string, std::string>>;

// X-Install-Id, X-Account-Id, X-Channel in this order, each only when given and not empty,
// values unchanged. A control character other than tab fails with "failed to parse header value".
webhost::Result<Headers> identifying_headers(const std::optional<std::string>& install_id,
                                             const std::optional<std::string>& account_id,
                                             const std::optional<std::string>& channel);

// `headers` plus `name: value` unless a header of that name (any case) is already there.
Headers with_default_header(Headers headers, const std::string& name, const std::string& value);

}  // namespace pollux::update
