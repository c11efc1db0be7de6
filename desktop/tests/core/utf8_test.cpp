// The one UTF-8 decoder and the helpers built on it.
#include <gtest/gtest.h>

#include "core/hex/hex.hpp"
#include "core/utf8/utf8.hpp"
#include "core/white_space/white_space.hpp"

namespace pollux {
namespace {

// lossy is the expected repaired text, equal to bytes when the input is valid.
struct Case {
  std::string bytes;
  bool valid;
  std::string lossy;
};

TEST(Utf8, RefusesEveryIllFormedSequence) {
  // U+FFFD in UTF-8. The number of copies expected shows how the input is divided: C0 can never
  // start a sequence, so C0 80 gives two, while E4 B8 is a proper beginning cut short and gives
  // one.
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", true, "plain"},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", true, "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"\xC0\x80", false, r + r},                  // overlong NUL
      {"\xC1\xBF", false, r + r},                  // overlong 0x7F
      {"\xE0\x80\xAF", false, r + r + r},          // overlong '/'
      {"\xF0\x80\x80\xAF", false, r + r + r + r},  // overlong '/'
      {"\xED\xA0\x80", false, r + r + r},          // surrogate
      {"\xF4\x90\x80\x80", false, r + r + r + r},  // past U+10FFFF
      {"\xF5\x80", false, r + r},
      {"\xE4\xB8", false, r},                      // truncated: one maximal subpart
      {"a\xE4\xB8z", false, "a" + r + "z"},
      {"\x80", false, r},
  };
  for (const auto& c : cases) {
    // Names the failing row, since the loop runs all of them through the same two checks.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    EXPECT_EQ(lossy_utf8(c.bytes), c.lossy);
  }
}

TEST(Utf8, BlankTextsOnlyOfWellFormedWhiteSpace) {
  EXPECT_TRUE(is_blank(" \t\xE3\x80\x80"));  // ideographic space
  EXPECT_FALSE(is_blank("\xC0\xA0"));        // an overlong space is no space
  EXPECT_FALSE(is_blank(" x "));
}

TEST(Utf8, ScalarsRoundTrip) {
  // One scalar for each encoded length, from one byte to four.
  for (char32_t c : {U'A', U'\u00E9', U'\u4E2D', U'\U0001F600'}) {
    std::string text;
    append_utf8(text, c);
    const Utf8Sequence seq = utf8_sequence_at(text, 0);
    // The length is meaningful for the decode below only if the sequence is valid.
    ASSERT_TRUE(seq.valid);
    EXPECT_EQ(seq.length, text.size());
    EXPECT_EQ(utf8_scalar_at(text, 0, seq.length), c);
  }
}

TEST(Hex, DigitsAndBytes) {
  EXPECT_EQ(hex_value('f'), 15);
  EXPECT_EQ(hex_value('A'), 10);
  EXPECT_EQ(hex_value('g'), -1);
  const std::uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  // Each byte gives two digits, so 0x0f keeps its leading zero.
  EXPECT_EQ(hex_lower(bytes), "000fa0ff");
}

}  // namespace
}  // namespace pollux
