/*
 * Checks how one JSON object is split into its members, each found by key as the raw text of its
 * value. The cases cover slicing, repeated keys, malformed input and nesting depth.
 */
#include <gtest/gtest.h>

#include "core/json_object.hpp"

namespace pollux::core {
namespace {

TEST(JsonObjectMembers, GivesEachMembersRawValue) {
  const auto members = JsonObjectMembers::split(
      R"( { "a" : [1, {"x": "]}"}] , "b":"s\"t", "c" : -1.5e3, "d":null,"e":{} } )");
  ASSERT_TRUE(members);
  // The brackets inside the string "]}" must not end the array.
  EXPECT_EQ(members->find("a"), R"([1, {"x": "]}"}])");
  EXPECT_EQ(members->find("b"), R"("s\"t")");
  EXPECT_EQ(members->find("c"), "-1.5e3");
  EXPECT_EQ(members->find("d"), "null");
  EXPECT_EQ(members->find("e"), "{}");
  // An absent key gives empty text, which cannot be mistaken for a value because no JSON value is
  // empty.
  EXPECT_EQ(members->find("f"), "");
}

TEST(JsonObjectMembers, LastOfRepeatedKeysCounts) {
  const auto members = JsonObjectMembers::split(R"({"a":1,"a":2})");
  ASSERT_TRUE(members);
  EXPECT_EQ(members->find("a"), "2");
}

TEST(JsonObjectMembers, RefusesAnythingButOneValidObject) {
  for (const char* text : {"", "[]", "\"x\"", "{", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{a:1}",
                           "{\"a\":tru}", "{\"a\":1}{}", "{\"a\":\"\x01\"}", "{\"a\":\"\\x\"}",
                           "{\"a\":-}", "{\"a\":1.}", "{\"a\":.5}", "{\"a\":1e}", "{\"a\":00}",
                           "{\"a\":[1 2]}"}) {
    EXPECT_FALSE(JsonObjectMembers::split(text)) << text;
  }
}

TEST(JsonObjectMembers, RefusesNestingBeyondTheLimitWithoutCrashing) {
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(JsonObjectMembers::split(deep));
  // The limit lies somewhere between these 100 nested arrays and the 100000 above; the test does
  // not fix its exact place.
  const std::string fine = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_TRUE(JsonObjectMembers::split(fine));
}

}  // namespace
}  // namespace pollux::core
