/*
 * Runs a table of inputs through the strict base64 decoder and compares either the decoded bytes
 * or the exact error text. Many rows break more than one rule, which fixes the order in which the
 * decoder reports them.
 */
#include <gtest/gtest.h>

#include "host/calendar/strict_base64.hpp"

namespace {

struct Case {
  const char* input;
  const char* decoded;  // nullptr: fails
  const char* error;
};
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class StrictBase64 : public testing::TestWithParam<Case> {};

TEST_P(StrictBase64, Table) {
  auto out = pollux::calendar::decode_strict_base64(GetParam().input);
  // A null decoded picks the failure branch, so an empty string can stand for a successful empty
  // result.
  if (GetParam().decoded) {
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(std::string(out->begin(), out->end()), GetParam().decoded);
  } else {
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error(), GetParam().error);
  }
}

// Messages give the symbol's character code and its offset from zero: 10 is a line feed, 61 is
// '='. For "QR==", R stands for 010001, and only its top two bits belong to the one data byte, so
// the remaining 0001 is refused; Q, 010000, would pass. In "QUJ=", J is 001001 and its last two
// bits, 01, are refused likewise.
INSTANTIATE_TEST_SUITE_P(
    Table, StrictBase64,
    testing::Values(Case{"", "", nullptr}, Case{"QkVHSU4=", "BEGIN", nullptr}, Case{"QUI=", "AB", nullptr},
                    Case{"QQ==", "A", nullptr}, Case{"QUJD", "ABC", nullptr}, Case{"+/+/", "\xfb\xff\xbf", nullptr},
                    // Symbols come first, whatever else is wrong.
                    Case{"QUJD\nQQ==", nullptr, "Invalid symbol 10, offset 4."},
                    Case{"QU I=", nullptr, "Invalid symbol 32, offset 2."},
                    Case{"QU-_", nullptr, "Invalid symbol 45, offset 2."},
                    Case{"Q=Q", nullptr, "Invalid symbol 61, offset 1."},
                    Case{"QQ==QUJD", nullptr, "Invalid symbol 61, offset 2."},
                    // Then the length.
                    Case{"QQ", nullptr, "Invalid input length: 2"}, Case{"QUJ", nullptr, "Invalid input length: 3"},
                    Case{"QQ=", nullptr, "Invalid input length: 3"}, Case{"QUJDR", nullptr, "Invalid input length: 5"},
                    // Then the padding.
                    Case{"====", nullptr, "Invalid padding"}, Case{"Q===", nullptr, "Invalid padding"},
                    Case{"QUJD====", nullptr, "Invalid padding"},
                    // Last the bits beyond the data.
                    Case{"QR==", nullptr, "Invalid last symbol 82, offset 1."},
                    Case{"QUJ=", nullptr, "Invalid last symbol 74, offset 2."}));

}  // namespace
