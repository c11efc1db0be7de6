#pragma once
// Text clean-up for replies from untrusted LAN hosts.
#include <string_view>

namespace pollux::lan {

// `text` (valid UTF-8) without leading and trailing Unicode White_Space characters.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace pollux::lan
