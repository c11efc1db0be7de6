#pragma once
// The one Windows command-line quoting (pure text; also built where Windows is not).
#include <string>
#include <string_view>

namespace pollux {

// `argument` as the Windows argument parser gives it back: a double quote is preceded by a
// backslash and a run of backslashes before it is doubled; an argument that is empty or holds
// one of `enclose_when` is wrapped in double quotes, a run of backslashes at its end doubled.
std::string windows_quoted(std::string_view argument, std::string_view enclose_when);

}  // namespace pollux
