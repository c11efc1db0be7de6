/*
 * Builds the window settings that the window commands use, and checks which addresses may be
 * opened. A topic window gets a label of its own from the filtered id, while the browser windows
 * share two fixed labels, one for each bare setting. That makes a second browser request find the
 * first window again.
 */
#include "host/windows/window_specs.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace pollux::windows {

namespace {

bool is_letter_or_digit(UChar32 c) {
  // The Alphabetic property covers more than the letter categories, such as many combining vowel
  // signs; the number categories are tested separately.
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  int8_t type = u_charType(c);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

std::string filter_topic_id(std::string_view topic_id) {
  std::string out;
  int32_t length = static_cast<int32_t>(topic_id.size());
  for (int32_t i = 0; i < length;) {
    int32_t start = i;
    UChar32 c;
    // U8_NEXT moves i past one whole character and gives a negative c for malformed UTF-8, which
    // is then dropped. So "a-1_b" yields "a1b", and multi-byte letters are copied unbroken.
    U8_NEXT(topic_id.data(), i, length, c);
    if (c >= 0 && is_letter_or_digit(c)) out.append(topic_id.substr(start, i - start));
  }
  return out;
}

std::string topic_label(std::string_view topic_id) { return "topic-" + filter_topic_id(topic_id); }

std::string topic_page(std::string_view topic_id) {
  return "index.html?topic=" + std::string(topic_id) + "&popup=1";
}

webhost::Result<void> check_web_address(std::string_view url) {
  if (url.starts_with("http://") || url.starts_with("https://")) return {};
  return webhost::fail("只允许打开 http/https 链接");
}

webhost::WindowSpec topic_window_spec(std::string_view topic_id) {
  webhost::WindowSpec spec;
  spec.label = topic_label(topic_id);
  spec.url = topic_page(topic_id);
  spec.local = true;
  spec.title = "话题";
  spec.width = 920, spec.height = 680, spec.min_width = 600, spec.min_height = 460;
  return spec;
}

webhost::WindowSpec browser_window_spec(const std::string& href, bool bare) {
  webhost::WindowSpec spec;
  spec.label = bare ? "inapp-viewer" : "inapp-browser";
  spec.url = href;
  spec.local = false;
  spec.title = bare ? "远程浏览器 (noVNC)" : "浏览器";
  spec.width = 1100, spec.height = 800, spec.min_width = 640, spec.min_height = 480;
  return spec;
}

}  // namespace pollux::windows
