#pragma once
// Text clean-up for replies from untrusted LAN hosts.
#include <string>
#include <string_view>

namespace pollux::lan {

// Valid UTF-8 with every ill-formed sequence (maximal subpart) replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// `text` (valid UTF-8) without leading and trailing Unicode White_Space characters.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace pollux::lan
