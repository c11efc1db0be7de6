#pragma once
// File names for imported calendar data.
#include <string>
#include <string_view>

namespace pollux::calendar {

// Per Unicode scalar value: ASCII letters and digits, '-', '.', and U+4E00..U+9FFF stay; every
// other character (or invalid byte) becomes one '_'.
std::string sanitize_file_stem(std::string_view text);

// The cleaned name, "quillmar-event.ics" for "", "." and "..", with ".ics" appended unless it
// already ends so (case-sensitive, and longer than the ending itself).
std::string ics_file_name(std::string_view filename);

}  // namespace pollux::calendar
