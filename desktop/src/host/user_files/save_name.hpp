#pragma once
// File names suggested by page script for downloads and the save dialog.
#include <string>
#include <string_view>

namespace pollux::user_files {

// Drops every '/', ':' and '\'; keeps everything else, blanks and control characters included.
std::string sanitize_save_name(std::string_view name);

// The cleaned name, or "download.bin" when it is empty once Unicode white space is trimmed.
// A non-blank name keeps its surrounding blanks.
std::string save_file_name(std::string_view name);

}  // namespace pollux::user_files
