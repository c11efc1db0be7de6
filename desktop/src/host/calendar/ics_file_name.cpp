/*
 * Reduces any text to a single file name component ending in ".ics". Since '/' and control
 * characters become '_', the result cannot name another folder: "a/b 1" gives "a_b_1.ics".
 */
#include "host/calendar/ics_file_name.hpp"

#include "core/utf8/utf8.hpp"

namespace pollux::calendar {
namespace {

bool kept(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

}  // namespace

std::string sanitize_file_stem(std::string_view text) {
  std::string out;
  // An ill-formed byte counts as one character.
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Sequence seq = utf8_sequence_at(text, pos);
    const bool keep = seq.valid && kept(utf8_scalar_at(text, pos, seq.length));
    if (keep) out.append(text.substr(pos, seq.length));
    else out += '_';
    // Advancing by one after an invalid byte ensures progress and lets a valid character right
    // behind it be kept.
    pos += seq.valid ? seq.length : 1;
  }
  return out;
}

std::string ics_file_name(std::string_view filename) {
  std::string cleaned = sanitize_file_stem(filename);
  if (cleaned.empty() || cleaned == "." || cleaned == "..") return "quillmar-event.ics";
  // The ending is compared exactly, so "Plan.ICS" becomes "Plan.ICS.ics".
  if (cleaned.size() > 3 && cleaned.ends_with(".ics")) return cleaned;
  return cleaned + ".ics";
}

}  // namespace pollux::calendar
