/*
 * Checks the JSON parser, the writer and the typed field readers against fixed text. The writer's
 * table goes through roundTrip, which parses and then writes, so it covers both halves at once;
 * the object built by hand tests the writer alone.
 */
#include "core/json.hpp"

#include <gtest/gtest.h>

namespace qm::json {
namespace {

std::string roundTrip(const std::string& text, WriteOptions o = {}) {
  auto v = parse(text);
  return v ? write(*v, o) : "ERROR";
}

TEST(JsonWrite, CompactSortedWithEscapes) {
  // A repeated key keeps its last value, and a and A are separate keys. Half a surrogate pair and
  // the invalid byte ff both become U+FFFD, written as ef bf bd. Numbers pass through a double:
  // 1e20 is spelled out, while 1e21 and 1e-7 use an exponent.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"b":1,"a":2})", R"({"a":2,"b":1})"},
      {R"({"a":1,"a":2,"A":3})", R"({"A":3,"a":2})"},
      {R"("<x>&")", R"("\u003cx\u003e\u0026")"},
      {R"("\"\\\/\b\f\n\r\t\u0001\u001f")", R"("\"\\/\u0008\u000c\n\r\t\u0001\u001f")"},
      {R"("\u4e2d\ud83e\udde9")", "\"中🧩\""},
      {R"("\ud800x")", "\"\xef\xbf\xbdx\""},
      {"\"a\xff\"", "\"a\xef\xbf\xbd\""},
      {"9007199254740993", "9007199254740992"},
      {"[1e-7,1e21,1e20,0.1,-0,1.0,12.50]", "[1e-7,1e+21,100000000000000000000,0.1,-0,1,12.5]"},
      {"[{},[],null,true,false]", "[{},[],null,true,false]"},
      {" \n{\"x\" : [ 1 , 2 ] }\t", R"({"x":[1,2]})"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(roundTrip(in), out) << in;
}

TEST(JsonWrite, IndentedKeepsEmptyContainersCompact) {
  EXPECT_EQ(roundTrip(R"({"b":{},"a":[1,{"c":[]}]})", {.sortKeys = true, .indent = 2}),
            "{\n  \"a\": [\n    1,\n    {\n      \"c\": []\n    }\n  ],\n  \"b\": {}\n}");
}

TEST(JsonWrite, DeclaredOrderWhenNotSorted) {
  Value v = Value::object();
  v.set("z", Value::string("1"));
  v.set("a", Value::string("2"));
  // Setting z again changes its value in place, so it still comes first.
  v.set("z", Value::string("3"));
  EXPECT_EQ(write(v, {.sortKeys = false}), R"({"z":"3","a":"2"})");
}

TEST(JsonParse, RejectsWhatIsNotOneValue) {
  for (const char* bad : {"", " ", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "-", "+1", "tru", "nul",
                          "\"\x01\"", "\"\\x\"", "{\"a\" 1}", "[1] x", "{} {}", "1e400", "'a'", "\"\\u12\""}) {
    EXPECT_FALSE(parse(bad).ok()) << bad;
  }
}

TEST(JsonParse, DepthIsCapped) {
  // Nesting this deep must come back as an error rather than exhaust the stack, while 500 levels
  // still have to parse.
  const size_t deep = 100000;
  EXPECT_FALSE(parse(std::string(deep, '[') + std::string(deep, ']')).ok());
  EXPECT_TRUE(parse(std::string(500, '[') + std::string(500, ']')).ok());
}

TEST(JsonParse, FirstValueIgnoresWhatFollows) {
  size_t end = 0;
  auto v = parseFirst(R"({"a":1} trailing {)", &end);
  ASSERT_TRUE(v.ok());
  // end is the offset just past the value: {"a":1} is 7 bytes.
  EXPECT_EQ(end, 7u);
  EXPECT_FALSE(parseFirst(R"({"a":"unterminated)").ok());
}

TEST(JsonParse, MembersKeepTheirRawSpans) {
  const std::string text = R"({"manifest" : { "a" : [1, 2] } , "x":null})";
  auto v = parse(text);
  ASSERT_TRUE(v.ok());
  const Value& m = v->members[0].value;
  // begin and end are offsets into the parsed text, so the slice keeps the spacing that writing
  // the value again would lose.
  EXPECT_EQ(text.substr(m.begin, m.end - m.begin), R"({ "a" : [1, 2] })");
}

TEST(JsonFields, CaseInsensitiveLastMatchAndTypes) {
  auto v = parse(R"({"Device":"a","device":"b","code":7,"f":1.0,"big":1e3,"n":null,"list":["x",null],"bad":[1]})");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*stringField(*v, "DEVICE"), "b");
  EXPECT_EQ(*stringField(*v, "absent"), "");
  EXPECT_EQ(*stringField(*v, "n"), "");
  EXPECT_FALSE(stringField(*v, "code").ok());
  EXPECT_EQ(*intField(*v, "code"), 7);
  EXPECT_EQ(*intField(*v, "n"), 0);
  // A whole value is not enough: 1.0 and 1e3 are refused as integers because of how they are
  // written.
  EXPECT_FALSE(intField(*v, "f").ok());
  EXPECT_FALSE(intField(*v, "big").ok());
  EXPECT_FALSE(intField(*v, "device").ok());
  EXPECT_EQ(*stringListField(*v, "list"), (std::vector<std::string>{"x", ""}));
  EXPECT_FALSE(stringListField(*v, "bad").ok());
  EXPECT_FALSE(stringListField(*v, "device").ok());
}

}  // namespace
}  // namespace qm::json
