/*
 * Table tests for the text helpers: quoting, trimming, number formatting and URL escaping. Inputs
 * are mostly raw UTF-8 bytes, so they cover multi-byte characters and malformed bytes as well as
 * ASCII.
 */
#include <gtest/gtest.h>

#include "core/escape.hpp"
#include "core/text.hpp"

namespace qm {
namespace {

TEST(Quote, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"MyApp", "\"MyApp\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\t\n\r\a\b\f\v", "\"\\t\\n\\r\\a\\b\\f\\v\""},
      {"\x1b[31m", "\"\\x1b[31m\""},
      {"\x7f", "\"\\x7f\""},
      {"中文 ok", "\"中文 ok\""},
      {"\xff", "\"\\xff\""},
      {"a\xc2\x85" "b", "\"a\\u0085b\""},
      {"\xe2\x80\xa8", "\"\\u2028\""},
      {"\xc2\xa0", "\"\\u00a0\""},
      {"\xf3\xa0\x80\x81", "\"\\U000e0001\""},
      {"", "\"\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(quote(in), out) << in;
}

TEST(Trim, UnicodeWhiteSpace) {
  EXPECT_EQ(trim(" \t\r\n x y \n"), "x y");
  EXPECT_EQ(trim("\xe3\x80\x80" "中" "\xc2\xa0"), "中");
  EXPECT_EQ(trim("\xe2\x80\x83"), "");
  // A byte that is not valid UTF-8 does not count as white space, so trimming stops there and
  // keeps it.
  EXPECT_EQ(trim("\xff "), "\xff");
  EXPECT_TRUE(isBlank(" \n\t"));
  EXPECT_FALSE(isBlank(" a "));
}

TEST(FormatNumber, ShortestFormWithJsonExponentRules) {
  // Plain digits run from 1e-6 up to 1e20; 1e-7 and 1e21 switch to an exponent. 9007199254740993
  // has no exact double, so the literal is already ...992 before the call.
  const std::pair<double, std::string> cases[] = {
      {0, "0"},          {-0.0, "-0"},        {1, "1"},       {8080, "8080"},         {0.1, "0.1"},
      {1e-6, "0.000001"}, {1e-7, "1e-7"},     {1.5e-7, "1.5e-7"}, {1e20, "100000000000000000000"},
      {1e21, "1e+21"},   {-1e21, "-1e+21"},   {1e300, "1e+300"}, {9007199254740993.0, "9007199254740992"},
      {123.456, "123.456"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(formatNumber(in), out) << out;
}

TEST(Escape, QueryAndPathSegment) {
  struct Case {
    std::string in, query, segment;
  };
  // A space becomes + in a query but %20 in a segment, so a literal + must be escaped in the query
  // only. A slash is escaped in both, since it would otherwise split the segment.
  const Case cases[] = {
      {"a b", "a+b", "a%20b"},       {"a&b", "a%26b", "a&b"},       {"a/b", "a%2Fb", "a%2Fb"},
      {"a:b", "a%3Ab", "a:b"},       {"a@b", "a%40b", "a@b"},       {"a~b-_.", "a~b-_.", "a~b-_."},
      {"..", "..", ".."},            {"中", "%E4%B8%AD", "%E4%B8%AD"}, {"a+b=c$", "a%2Bb%3Dc%24", "a+b=c$"},
      {"?;,#%", "%3F%3B%2C%23%25", "%3F%3B%2C%23%25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queryEscape(c.in), c.query) << c.in;
    EXPECT_EQ(pathSegmentEscape(c.in), c.segment) << c.in;
  }
}

}  // namespace
}  // namespace qm
