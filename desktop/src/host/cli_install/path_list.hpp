#pragma once
// Whether a folder is listed in a PATH-style variable.
#include <string_view>

namespace pollux::cli_install {

// True when one ':'-separated entry of `path_value` names `dir`, compared by path components:
// repeated or trailing '/' and "." components do not matter, ".." is not resolved, case is
// exact, and an entry in quotation marks is taken literally (so it does not match).
bool path_contains_dir(std::string_view path_value, std::string_view dir);

}  // namespace pollux::cli_install
