/*
 * Checks the command-line parser and the duration parser through tables of inputs. Each parse case
 * builds a fresh flag set, parses its arguments into it, and then compares either the values and
 * leftover arguments or the full error text, depending on the outcome. The exact messages and
 * usage text are part of what is checked, so a change of wording breaks these tests.
 */
#include "cli/flags.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace qm::cli {
namespace {

// Each caller gets a new set, since parse stores the values and the given marks inside it.
FlagSet makeSet() {
  FlagSet f("push");
  f.addString("dir", ".", "目录");
  f.addString("arch", "", "架构");
  f.addInt("lines", 200, "行数");
  f.addBool("submit", false, "提审");
  f.addDuration("since", 0, "0s", "时间");
  return f;
}

// The defaults repeat those in makeSet, so a row names only what its arguments change. Fields are
// filled by position: to state rest, a row must also give dir, lines and submit.
struct ParseCase {
  std::vector<std::string> args;
  FlagSet::Outcome outcome;
  std::string dir = ".";
  int64_t lines = 200;
  bool submit = false;
  std::vector<std::string> rest = {};
  std::string errorLine = "";
};

class FlagParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FlagParse, Table) {
  const ParseCase& c = GetParam();
  FlagSet f = makeSet();
  std::ostringstream err;
  ASSERT_EQ(f.parse(c.args, err), c.outcome) << err.str();
  if (c.outcome == FlagSet::Outcome::Ok) {
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(f.str("dir"), c.dir);
    EXPECT_EQ(f.integer("lines"), c.lines);
    EXPECT_EQ(f.boolean("submit"), c.submit);
    EXPECT_EQ(f.rest(), c.rest);
  } else if (c.outcome == FlagSet::Outcome::Bad) {
    // A bad argument prints one error line followed by the usage; asking for help prints the usage
    // alone.
    EXPECT_EQ(err.str(), c.errorLine + "\n" + f.usage());
  } else {
    EXPECT_EQ(err.str(), f.usage());
  }
}

using O = FlagSet::Outcome;
// A boolean takes a value only after =, so --submit false sets true and leaves false in rest.
// Parsing stops at the first plain argument, - or empty string, which stays in rest; -- also stops
// it but is dropped. Integers follow their prefix: 0x1f is 16 + 15 = 31 and 017 is 8 + 7 = 15, so
// 08 fails because 8 is no octal digit. 9223372036854775808 is one past INT64_MAX.
INSTANTIATE_TEST_SUITE_P(
    Rules, FlagParse,
    ::testing::Values(
        ParseCase{{"-dir=x"}, O::Ok, "x"}, ParseCase{{"--dir", "x"}, O::Ok, "x"},
        ParseCase{{"--dir", "-x"}, O::Ok, "-x"}, ParseCase{{"--dir="}, O::Ok, ""},
        ParseCase{{"--dir=a=b"}, O::Ok, "a=b"},
        ParseCase{{"--dir", "a", "-dir", "b"}, O::Ok, "b"},
        ParseCase{{"--submit"}, O::Ok, ".", 200, true},
        ParseCase{{"--submit", "false"}, O::Ok, ".", 200, true, {"false"}},
        ParseCase{{"--submit=false"}, O::Ok, ".", 200, false},
        ParseCase{{"-submit=T"}, O::Ok, ".", 200, true},
        ParseCase{{"x", "--submit"}, O::Ok, ".", 200, false, {"x", "--submit"}},
        ParseCase{{"-", "--submit"}, O::Ok, ".", 200, false, {"-", "--submit"}},
        ParseCase{{"", "--submit"}, O::Ok, ".", 200, false, {"", "--submit"}},
        ParseCase{{"--", "--submit"}, O::Ok, ".", 200, false, {"--submit"}},
        ParseCase{{"--lines", "0x1f"}, O::Ok, ".", 31}, ParseCase{{"--lines=0o17"}, O::Ok, ".", 15},
        ParseCase{{"--lines=017"}, O::Ok, ".", 15}, ParseCase{{"--lines=0b101"}, O::Ok, ".", 5},
        ParseCase{{"--lines=-5"}, O::Ok, ".", -5}, ParseCase{{"--lines=+7"}, O::Ok, ".", 7},
        ParseCase{{"--lines=-9223372036854775808"}, O::Ok, ".", INT64_MIN},
        ParseCase{{"--lines=9223372036854775808"}, O::Bad, ".", 200, false, {},
                  "invalid value \"9223372036854775808\" for flag -lines: value out of range"},
        ParseCase{{"--lines=08"}, O::Bad, ".", 200, false, {}, "invalid value \"08\" for flag -lines: parse error"},
        ParseCase{{"--lines=1.5"}, O::Bad, ".", 200, false, {}, "invalid value \"1.5\" for flag -lines: parse error"},
        ParseCase{{"--lines"}, O::Bad, ".", 200, false, {}, "flag needs an argument: -lines"},
        ParseCase{{"--submit=maybe"}, O::Bad, ".", 200, false, {},
                  "invalid boolean value \"maybe\" for -submit: parse error"},
        ParseCase{{"---dir"}, O::Bad, ".", 200, false, {}, "bad flag syntax: ---dir"},
        ParseCase{{"-=x"}, O::Bad, ".", 200, false, {}, "bad flag syntax: -=x"},
        ParseCase{{"--nope"}, O::Bad, ".", 200, false, {}, "flag provided but not defined: -nope"},
        ParseCase{{"--since", "5"}, O::Bad, ".", 200, false, {}, "invalid value \"5\" for flag -since: parse error"},
        ParseCase{{"-h"}, O::Help}, ParseCase{{"--help"}, O::Help}, ParseCase{{"-help=1"}, O::Help},
        ParseCase{{"--dir", "x", "--h"}, O::Help}));

TEST(FlagSet, GivenMeansWrittenOnTheCommandLine) {
  FlagSet f = makeSet();
  std::ostringstream err;
  ASSERT_EQ(f.parse({"--arch=amd64"}, err), FlagSet::Outcome::Ok);
  EXPECT_TRUE(f.given("arch"));
  EXPECT_FALSE(f.given("dir"));
}

// Flags are listed by name, not in the order makeSet adds them, and an empty, zero or false
// default is not printed.
TEST(FlagSet, UsageListsFlagsByNameWithTypesAndDefaults) {
  EXPECT_EQ(makeSet().usage(),
            "Usage of push:\n"
            "  -arch string\n    \t架构\n"
            "  -dir string\n    \t目录 (default \".\")\n"
            "  -lines int\n    \t行数 (default 200)\n"
            "  -since duration\n    \t时间\n"
            "  -submit\n    \t提审\n");
}

struct DurationCase {
  std::string text;
  bool ok;
  int64_t ns = 0;
};

class Durations : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Durations, Table) {
  auto r = parseDuration(GetParam().text);
  ASSERT_EQ(r.ok(), GetParam().ok) << GetParam().text;
  if (r) {
    EXPECT_EQ(*r, GetParam().ns);
  }
}

constexpr int64_t kSec = 1000000000;
// 1h30m, 90m and 1.5h are all 5400 seconds. Microseconds may also be written with U+00B5 or U+03BC
// before the s. 2562047h is about 9.22337e18 ns and just fits in int64_t; 3000000h is 1.08e19 and
// does not. A bare number fails for want of a unit, except 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, Durations,
    ::testing::Values(DurationCase{"2h", true, 7200 * kSec}, DurationCase{"90m", true, 5400 * kSec},
                      DurationCase{"1h30m", true, 5400 * kSec}, DurationCase{"1.5h", true, 5400 * kSec},
                      DurationCase{".5s", true, kSec / 2}, DurationCase{"5.s", true, 5 * kSec},
                      DurationCase{"0", true, 0}, DurationCase{"-2h", true, -7200 * kSec},
                      DurationCase{"+3ms", true, 3000000}, DurationCase{"1us", true, 1000},
                      DurationCase{"1\xC2\xB5s", true, 1000}, DurationCase{"1\xCE\xBCs", true, 1000},
                      DurationCase{"7ns", true, 7}, DurationCase{"2562047h", true, int64_t{2562047} * 3600 * kSec},
                      DurationCase{"5", false}, DurationCase{"", false}, DurationCase{"h", false},
                      DurationCase{"1d", false}, DurationCase{".s", false}, DurationCase{"-", false},
                      DurationCase{"3000000h", false}, DurationCase{"1h 2m", false}));

}  // namespace
}  // namespace qm::cli
