/*
 * Strips path separators and colons from a proposed file name and supplies a fallback: "a/b:c"
 * becomes "abc", while "///" becomes "download.bin".
 */
#include "host/user_files/save_name.hpp"

#include "core/white_space/white_space.hpp"

namespace pollux::user_files {

std::string sanitize_save_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (c != '/' && c != ':' && c != '\\') out += c;
  return out;
}

std::string save_file_name(std::string_view name) {
  std::string cleaned = sanitize_save_name(name);
  return is_blank(cleaned) ? "download.bin" : cleaned;
}

}  // namespace pollux::user_files
