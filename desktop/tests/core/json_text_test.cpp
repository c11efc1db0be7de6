/*
 * Checks that json_string writes the same quoted text as nlohmann::json for valid UTF-8, and that
 * it replaces invalid bytes where the library's default dump() would throw.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "core/json_text.hpp"

namespace pollux::core {
namespace {

TEST(JsonText, MatchesNlohmannOnValidText) {
  std::string all_ascii;
  for (int c = 0; c < 0x80; ++c) all_ascii += static_cast<char>(c);
  for (const std::string& text : {std::string(), all_ascii, std::string("路径/技能.png"),
                                 std::string("emoji \xF0\x9F\x98\x80 \"q\" \\ /"),
                                 std::string("setup_desktop 失败(非致命,继续运行): x")}) {
    EXPECT_EQ(json_string(text), nlohmann::json(text).dump()) << text;
  }
}

TEST(JsonText, ReplacesInvalidUtf8) {
  const std::string replacement = "\xEF\xBF\xBD";
  // The literal is split because \xFFb would be read as one hex escape.
  EXPECT_EQ(json_string("a\xFF" "b"), "\"a" + replacement + "b\"");
  EXPECT_EQ(json_string("\xED\xA0\x80"), "\"" + replacement + replacement + replacement + "\"");
  // A cut-off sequence gives one replacement for each byte, so two here.
  EXPECT_EQ(json_string("\xE6\x8A"), "\"" + replacement + replacement + "\"");
}

// Covers one to three bytes, so cp must stay below 0x10000. For example, 0x4E2D becomes E4 B8 AD.
std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(JsonText, RoundTripsRandomValidStrings) {
  // The fixed seed makes every run use the same strings.
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
      // About a quarter are control characters; the rest end at 0x301E, well below the surrogates.
      const char32_t cp = rng() % 4 == 0 ? rng() % 0x20 : 0x20 + rng() % 0x2FFF;
      text += utf8(cp);
    }
    EXPECT_EQ(json_string(text), nlohmann::json(text).dump());
    EXPECT_EQ(nlohmann::json::parse(json_string(text)).get<std::string>(), text);
  }
}

}  // namespace
}  // namespace pollux::core
