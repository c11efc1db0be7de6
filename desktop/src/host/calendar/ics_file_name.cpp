#include "host/calendar/ics_file_name.hpp"

namespace pollux::calendar {
namespace {

// Decodes one UTF-8 scalar at the front of `text`; an invalid byte counts as one character.
char32_t take_scalar(std::string_view& text, bool& valid) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  valid = length != 0 && length <= text.size();
  char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (size_t i = 1; valid && i < length; ++i) {
    valid = (byte(i) & 0xC0) == 0x80;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  valid = valid && cp >= kMin[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  text.remove_prefix(valid ? length : 1);
  return cp;
}

bool kept(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {  // the kept set ends at U+9FFF
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string sanitize_file_stem(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    bool valid = false;
    char32_t c = take_scalar(text, valid);
    if (valid && kept(c)) append_utf8(out, c);
    else out += '_';
  }
  return out;
}

std::string ics_file_name(std::string_view filename) {
  std::string cleaned = sanitize_file_stem(filename);
  if (cleaned.empty() || cleaned == "." || cleaned == "..") return "quillmar-event.ics";
  if (cleaned.size() > 3 && cleaned.ends_with(".ics")) return cleaned;
  return cleaned + ".ics";
}

}  // namespace pollux::calendar
