/*
 * Covers trace output from small formatters up to the whole tree. Duration, one-line text and
 * timestamp helpers are checked by table; the tree tests then parse JSON into a Detail, print it
 * to a string stream and compare the text. The last test pins which JSON types the list and detail
 * parsers reject.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cmd/trace/print.hpp"

namespace qm::trace {
namespace {

TEST(FmtMS, Table) {
  // Values under 1000, negatives included, stay in milliseconds. 1250 gives 1.2s but 1350 gives
  // 1.4s, so plain half-up rounding would break the first.
  const std::pair<int64_t, std::string> cases[] = {{999, "999ms"},    {1000, "1.0s"},   {1250, "1.2s"}, {1350, "1.4s"},
                                                   {61234, "61.2s"}, {99950, "100.0s"}, {-5, "-5ms"},  {0, "0ms"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(fmtMS(in), out);
}

TEST(OneLine, Table) {
  const std::string forty(40, 'x');
  const std::string chinese40 = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "中";
    return s;
  }();
  // The limit counts characters, not bytes: forty Chinese characters take 120 bytes and still fit.
  // The ellipsis comes on top of the limit, so 41 characters print as 40 plus the mark, while
  // exactly 40 stay untouched.
  const std::tuple<std::string, size_t, std::string> cases[] = {
      {" a\tb\n\nc \r\n", 40, "a b c"},
      {"a\xc2\xa0\xe3\x80\x80" "b", 40, "a b"},
      {forty, 40, forty},
      {forty + "y", 40, forty + "…"},
      {chinese40 + "文", 40, chinese40 + "…"},
      {"  ", 40, ""},
      {"a\xff b", 40, "a\xff b"},
  };
  for (const auto& [in, limit, out] : cases) EXPECT_EQ(oneLine(in, limit), out) << in;
}

TEST(Rfc3339, Table) {
  struct Case {
    std::string text;
    bool ok;
    int64_t seconds = 0;
    int32_t nanos = 0;
  };
  // The offset is subtracted to reach UTC: 11:04:05+08:00 and 22:04:05-05:00 on the previous day
  // are both 03:04:05Z. Fraction digits past the ninth are dropped, not rounded.
  const Case cases[] = {
      {"2026-01-02T03:04:05Z", true, 1767323045},
      {"2026-01-02T11:04:05+08:00", true, 1767323045},
      {"2026-01-02T03:04:05.5Z", true, 1767323045, 500000000},
      {"2026-01-01T22:04:05.123456789123-05:00", true, 1767323045, 123456789},
      {"1970-01-01T00:00:00Z", true, 0},
      {"", false},
      {"2026-01-02 03:04:05Z", false},
      {"2026-02-30T00:00:00Z", false},
      {"2026-01-02T03:04:05", false},
      {"2026-01-02T24:00:00Z", false},
      {"2026-01-02T03:04:05.Z", false},
      {"2026-01-02T03:04:05+0800", false},
  };
  for (const auto& c : cases) {
    auto r = parseRfc3339(c.text);
    // Must be an assert: a row that parses when it should fail would otherwise go on to compare
    // the default seconds and nanos.
    ASSERT_EQ(r.ok(), c.ok) << c.text;
    if (r) {
      EXPECT_EQ(r->seconds, c.seconds) << c.text;
      EXPECT_EQ(r->nanos, c.nanos) << c.text;
    }
  }
  EXPECT_EQ(utcStamp(1767323045), "2026-01-02T03:04:05Z");
}

// EXPECT_TRUE records a failure without stopping the test, so an empty Detail is returned instead
// of dereferencing a failed result.
Detail parsed(const std::string& json) {
  auto d = parseDetail(json);
  EXPECT_TRUE(d.ok()) << (d ? "" : d.error());
  return d ? *d : Detail{};
}

TEST(TraceTree, GroupsSortsAndStopsCycles) {
  // Siblings sort by instant, not by text: "early" at 11:04:06+08:00 is 03:04:06Z, before "late"
  // at 03:04:07Z. The span with the unknown parent "ghost" is printed at top level, p and q name
  // each other as parent and are reached from no root, and the second "a" appears once as a child
  // without expanding again.
  const std::string json = R"({"trace_id":"t1","root_kind":"user_message","name":"chat","duration_ms":61234,
    "span_count":7,"total_tokens":42,"spans":[
    {"span_id":"b","parent_span_id":"a","kind":"llm","name":"late","started_at":"2026-01-02T03:04:07Z","duration_ms":5,
     "ttft_ms":1500,"source":"otlp","attrs":{"service.name":"svc"}},
    {"span_id":"c","parent_span_id":"a","kind":"tool","name":"early","started_at":"2026-01-02T11:04:06+08:00",
     "status":"error","status_msg":"  boom\n again ","duration_ms":1000},
    {"span_id":"a","parent_span_id":"","kind":"agent","name":"root","started_at":"2026-01-02T03:04:05Z","duration_ms":2000},
    {"span_id":"x","parent_span_id":"ghost","kind":"tool","name":"orphan","status":"error","attrs":{"error.type":"Timeout"}},
    {"span_id":"p","parent_span_id":"q","kind":"k","name":"cycle1"},
    {"span_id":"q","parent_span_id":"p","kind":"k","name":"cycle2"},
    {"span_id":"a","parent_span_id":"a","kind":"agent","name":"dup","started_at":"2026-01-02T03:04:09Z","status":"error"}
  ]})";
  std::ostringstream out;
  printTraceTree(out, parsed(json), false);
  // The error text falls back in steps: status_msg folded to one line, then error.type, then the
  // bare word "error".
  EXPECT_EQ(out.str(),
            "t1  user_message  chat  61.2s  7 span  42 tok\n"
            "├ orphan (tool) 0ms  ✗ Timeout\n"
            "├ root (agent) 2.0s\n"
            "  ├ early (tool) 1.0s  ✗ boom again\n"
            "  ├ late (llm) 5ms  首token 1.5s  [svc]\n"
            "  ├ dup (agent) 0ms  ✗ error\n");
}

TEST(TraceTree, ContentSortedWithoutPrefixAndTheNoContentNote) {
  // The expected order input, a, output follows the full keys, "input" sorting before
  // "quillmar...". Sorting after the prefix is stripped would put a first.
  const std::string withContent = R"({"trace_id":"t","spans":[{"span_id":"a","name":"n","kind":"k",
    "content":{"quillmar.content.output":"x\ny","input":"in","quillmar.content.a":"1"}}]})";
  std::ostringstream out;
  printTraceTree(out, parsed(withContent), true);
  EXPECT_EQ(out.str(), "t      0ms  0 span  0 tok\n├ n (k) 0ms\n│   input: in\n│   a: 1\n│   output: x y\n");

  // The closing note needs both the content flag and a trace without content, hence the two prints
  // of the same span.
  const std::string empty = R"({"trace_id":"t","spans":[{"span_id":"a","name":"n","kind":"k"}]})";
  std::ostringstream withFlag, without;
  printTraceTree(withFlag, parsed(empty), true);
  printTraceTree(without, parsed(empty), false);
  EXPECT_EQ(withFlag.str(), "t      0ms  0 span  0 tok\n├ n (k) 0ms\n\n(无内容:该设备未开启 TRACE_CONTENT 内容采集)\n");
  EXPECT_EQ(without.str(), "t      0ms  0 span  0 tok\n├ n (k) 0ms\n");
}

TEST(TraceTree, LongChainsAreCappedNotRecursed) {
  std::string json = R"({"trace_id":"t","spans":[)";
  // Each span is the child of the one before, giving a chain 100000 deep, enough to threaten the
  // stack if the printer recursed once per level.
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    if (i) json += ",";
    json += R"({"span_id":"s)" + std::to_string(i) + R"(","parent_span_id":")" + (i ? "s" + std::to_string(i - 1) : "") +
            R"(","name":"n","kind":"k"})";
  }
  json += "]}";
  std::ostringstream out;
  printTraceTree(out, parsed(json), false);
  const std::string text = out.str();
  // The two extra lines are the header and the ellipsis that replaces the rest of the chain,
  // indented two spaces per level.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kMaxTreeDepth + 2);
  EXPECT_NE(text.find(std::string(kMaxTreeDepth * 2, ' ') + "…\n"), std::string::npos);
}

TEST(TraceParse, StrictTypes) {
  // An empty started_at is an error, while null is accepted below and so counts as absent.
  for (const char* bad : {R"({"items":[{"started_at":""}]})", R"({"items":[{"duration_ms":1.5}]})",
                          R"({"items":[{"trace_id":5}]})", R"({"items":{}})", R"([])", "nope"})
    EXPECT_FALSE(parseList(bad).ok()) << bad;
  EXPECT_TRUE(parseList(R"({"items":[{"started_at":null}],"next_cursor":null})").ok());
  for (const char* bad : {R"({"spans":[{"content":{"a":1}}]})", R"({"spans":[{"attrs":[]}]})",
                          R"({"spans":[{"ttft_ms":"1"}]})"})
    EXPECT_FALSE(parseDetail(bad).ok()) << bad;
}

}  // namespace
}  // namespace qm::trace
