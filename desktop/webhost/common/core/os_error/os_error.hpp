#pragma once
// The system's description of a failed operation, as commands report it to pages.
#include <string>
#include <string_view>

namespace pollux {

// "No such file or directory (os error 2)": the C library's text and the error number.
std::string os_error_text(int error_number);

// Path text for answers: invalid UTF-8 sequences become U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace pollux
