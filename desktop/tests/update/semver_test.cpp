/*
 * Checks version parsing, version ordering and date-time validation with tables of literal inputs.
 * Versions are parsed strictly and compared by the parsed result, with build metadata deciding
 * between versions that are otherwise equal. The date-time checks accept or refuse a text and
 * compare the exact error, so changing a message breaks them.
 */
#include "host/update/semver.hpp"

#include <gtest/gtest.h>

#include "host/update/rfc3339.hpp"

namespace pollux::update {
namespace {

TEST(ParseVersion, AcceptsStrictSemanticVersions) {
  const struct {
    const char* text;
    const char* canonical;
  } cases[] = {{"2.2.3", "2.2.3"},           {"0.0.0", "0.0.0"},
               {"2.3.0-rc.1", "2.3.0-rc.1"}, {"2.3.0+build.7", "2.3.0+build.7"},
               {"1.0.0-alpha-1.x+001", "1.0.0-alpha-1.x+001"}, {"10.20.30", "10.20.30"}};
  for (const auto& c : cases) {
    const auto v = parse_version(c.text);
    ASSERT_TRUE(v) << c.text << ": " << v.error();
    EXPECT_EQ(v->text(), c.canonical);
  }
}

TEST(ParseVersion, RefusesEverythingElse) {
  // A leading v is refused, so callers that accept one have to strip it first. The last number is
  // 2 to the power of 64, one more than an unsigned 64-bit integer can hold.
  for (const char* text : {"", "v2.3.0", "V2.3.0", "2.3", "2.3.0.1", "02.3.0", "2.03.0", "2.3.0-", "2.3.0+",
                           "2.3.0-rc..1", "2.3.0-01", "2.3.0-rc_1", "a.b.c", "2.3.0 ", "18446744073709551616.0.0"}) {
    EXPECT_FALSE(parse_version(text)) << text;
  }
}

// Reduces the comparison to -1, 0 or 1, so that a table value can be negated for the swapped
// order. Both texts must be valid versions, as the parse results are used unchecked.
int order(const char* a, const char* b) {
  const auto c = compare_versions(*parse_version(a), *parse_version(b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TEST(CompareVersions, FollowsPrecedenceThenBuildTieBreak) {
  const struct {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"2.2.3", "2.2.3", 0},
      {"2.2.4", "2.2.3", 1},
      {"2.10.0", "2.9.9", 1},
      {"3.0.0", "2.99.99", 1},
      {"2.2.3-rc.1", "2.2.3", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-rc.1", "1.0.0-beta.11", 1},
      {"2.2.3+1", "2.2.3", 1},
      {"2.2.3+2", "2.2.3+10", -1},
      {"2.2.3+a", "2.2.3+1", 1},
      {"2.2.3+1.a", "2.2.3+1", 1},
      {"2.2.3+007", "2.2.3+7", -1},  // equal values: the texts decide
      {"2.2.3-rc.1+9", "2.2.3", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the operands must flip the sign, which catches a comparison that favours one side.
    EXPECT_EQ(order(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(CheckRfc3339, AcceptsDateTimesAndNamesTheFault) {
  // Covers a lower-case t and z, a space as separator, a leap day, and second 60, which RFC 3339
  // allows for leap seconds.
  for (const char* good : {"2026-12-17T20:00:00Z", "2026-12-17t20:00:00z", "2026-12-17 20:00:00+08:00",
                           "2024-02-29T23:59:60.123456-00:30", "2026-01-01T00:00:00.5Z"}) {
    EXPECT_TRUE(check_rfc3339(good)) << good;
  }
  const struct {
    const char *text, *error;
  } bad[] = {
      {"2026-12-17", "invalid format: expected an RFC 3339 date-time"},
      {"2026-12-17T20:00:00", "invalid format: expected an RFC 3339 date-time"},
      {"2026-12-17T20:00Z", "invalid format: expected an RFC 3339 date-time"},
      {"2026-13-01T00:00:00Z", "component out of range: month"},
      {"2025-02-29T00:00:00Z", "component out of range: day"},
      {"2026-12-17T24:00:00Z", "component out of range: hour"},
      {"2026-12-17T20:00:00+24:00", "component out of range: offset"},
      {"2026-12-17T20:00:00Zx", "trailing input after the date-time"},
  };
  for (const auto& c : bad) {
    const auto r = check_rfc3339(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace pollux::update
