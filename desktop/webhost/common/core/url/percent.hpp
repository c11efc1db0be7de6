#pragma once
// Percent-encoding of URL components with the WHATWG encode sets.
#include <string>
#include <string_view>

namespace pollux::url::detail {

enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

void percent_encode_append(std::string& out, std::string_view text, EncodeSet set);
std::string percent_decode(std::string_view text);

}  // namespace pollux::url::detail
