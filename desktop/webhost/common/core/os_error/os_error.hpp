#pragma once
// The system's description of a failed operation, as commands report it to pages.
#include <string>

// Path texts in answers use lossy_utf8.
#include "core/utf8/utf8.hpp"

namespace pollux {

// "No such file or directory (os error 2)": the C library's text and the error number.
std::string os_error_text(int error_number);

}  // namespace pollux
