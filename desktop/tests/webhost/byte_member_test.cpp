// One byte-array member read straight into bytes while the rest of the arguments stay JSON.
#include <gtest/gtest.h>

#include "core/byte_member.hpp"

namespace webhost::core {
namespace {

// `parsed` is for the whole text, `present` for the byte member and `valid` for its contents. An
// absent member counts as valid, and so does null, which is treated as absent.
struct Case {
  const char* json;
  bool parsed;
  bool present;
  bool valid;
  std::vector<std::uint8_t> bytes;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.json; }

class ByteMember : public ::testing::TestWithParam<Case> {};

TEST_P(ByteMember, Reads) {
  const Case& c = GetParam();
  auto r = parse_args_with_bytes(c.json, "rgba");
  ASSERT_EQ(r.has_value(), c.parsed);
  // After a failed parse there is nothing more to look at, so the other fields of such a case are
  // not checked.
  if (!r) return;
  EXPECT_EQ(r->bytes.has_value(), c.present);
  EXPECT_EQ(r->bytes_valid, c.valid);
  if (c.present && c.valid) {
    EXPECT_EQ(*r->bytes, c.bytes);
  }
  EXPECT_FALSE(r->others.contains("rgba"));
}

// 256 and -1 fall outside a byte. 1.0 and 1e2 are whole numbers in range but are still refused,
// because they are not written as integers. A wrong form marks the member invalid while the rest
// of the arguments still parse.
INSTANTIATE_TEST_SUITE_P(
    Forms, ByteMember,
    ::testing::Values(Case{R"({"rgba":[0,1,255],"width":1})", true, true, true, {0, 1, 255}},
                      Case{R"({"width":1,"rgba":[]})", true, true, true, {}},
                      Case{R"({"width":1})", true, false, true, {}},
                      Case{R"({"rgba":null})", true, false, true, {}},
                      Case{R"({"rgba":[256]})", true, true, false, {}},
                      Case{R"({"rgba":[-1]})", true, true, false, {}},
                      Case{R"({"rgba":[1.0]})", true, true, false, {}},
                      Case{R"({"rgba":[1e2]})", true, true, false, {}},
                      Case{R"({"rgba":["1"]})", true, true, false, {}},
                      Case{R"({"rgba":[[1]]})", true, true, false, {}},
                      Case{R"({"rgba":[{"a":1}]})", true, true, false, {}},
                      Case{R"({"rgba":"AAEC"})", true, true, false, {}},
                      Case{R"({"rgba":{"0":1}})", true, true, false, {}},
                      Case{R"([1,2])", false, false, true, {}},
                      Case{R"({"rgba":[1,2)", false, false, true, {}}));

// Only the top-level "rgba" is taken out. The one nested in "a" has the same name and must stay
// ordinary JSON.
TEST(ByteMember, OtherMembersKeepTheirNestedValues) {
  auto r = parse_args_with_bytes(R"({"a":{"rgba":[1,2],"b":[3,{"c":4}]},"rgba":[5],"d":[6,7]})", "rgba");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r->bytes, std::vector<std::uint8_t>{5});
  EXPECT_EQ(r->others, nlohmann::json::parse(R"({"a":{"rgba":[1,2],"b":[3,{"c":4}]},"d":[6,7]})"));
}

}  // namespace
}  // namespace webhost::core
