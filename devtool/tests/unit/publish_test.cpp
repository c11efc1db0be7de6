/*
 * Checks how the publish payload is put together from text fields, the app manifest and the app's
 * own spec. Payloads are compared as written JSON, which sorts the keys, so the expected strings
 * show content and not the order of insertion.
 */
#include <gtest/gtest.h>

#include "cmd/publish/payload.hpp"

namespace qm::publish {
namespace {

TEST(SplitCSV, Table) {
  // Blank parts are dropped, but order and repeats are kept; when nothing is left the answer is
  // arm64.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"arm64,amd64", {"arm64", "amd64"}}, {" amd64 , ,arm64,amd64", {"amd64", "arm64", "amd64"}},
      {",", {"arm64"}},                    {"  ", {"arm64"}},
      {"", {"arm64"}},                     {"riscv", {"riscv"}},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(splitCSV(in), out) << in;
}

TEST(ParseTags, NeverNull) {
  // Entries that are not strings become empty strings, so the list keeps its length.
  const std::pair<std::string, std::string> cases[] = {
      {"", "[]"}, {" null ", "[]"}, {"garbage", "[]"}, {"{}", "[]"}, {R"(["a","b"])", R"(["a","b"])"},
      {R"(["a",1,null])", R"(["a","",""])"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(json::write(parseTags(in)), out) << in;
}

TEST(MergeAppPayload, Table) {
  struct Case {
    std::string payload, manifest, out;
  };
  // Null, false and empty arrays are copied from the manifest as they are, but a blank platform
  // does not replace old, and name is left out. A payload that does not parse counts as empty.
  const Case cases[] = {
      {"", R"({"capabilities":["a"],"platform":"p","name":"n"})", R"({"capabilities":["a"],"platform":"p"})"},
      {"null", R"({"scopes":null,"message_bus":false,"account_optional":[]})",
       R"({"account_optional":[],"message_bus":false,"scopes":null})"},
      {R"({"capabilities":["keep"],"platform":"old","x":1})", R"({"platform":"  "})",
       R"({"capabilities":["keep"],"platform":"old","x":1})"},
      {"not json", R"({"platform":"new"})", R"({"platform":"new"})"},
      {R"({"a":1})", "null", R"({"a":1})"},
  };
  for (const auto& c : cases) {
    auto manifest = json::parse(c.manifest);
    ASSERT_TRUE(manifest.ok());
    auto merged = mergeAppPayload(c.payload, &*manifest);
    ASSERT_TRUE(merged.ok()) << c.payload;
    EXPECT_EQ(json::write(*merged), c.out) << c.payload;
  }
  auto list = json::parse("[1]");
  EXPECT_FALSE(mergeAppPayload("", &*list).ok());
  EXPECT_EQ(json::write(*mergeAppPayload("", nullptr)), "{}");
}

TEST(BackfillSpecFields, FillsOnlyMissingNullOrBlank) {
  app::AppmgrSpec spec;
  spec.slug = "s";
  spec.runtime = "go";
  spec.arch = "arm64";
  spec.scopes = {"files"};
  // A blank runtime is filled from the spec, but arch keeps 5 and scopes keeps its empty array, as
  // both count as present. entry is built from the slug.
  auto payload = json::parse(R"({"runtime":" ","arch":5,"platform":null,"scopes":[]})");
  ASSERT_TRUE(payload.ok());
  backfillSpecFields(*payload, spec);
  EXPECT_EQ(json::write(*payload), R"({"arch":5,"entry":"/app/s/","platform":null,"runtime":"go","scopes":[]})");
  auto empty = json::Value::object();
  spec.scopes.clear();
  backfillSpecFields(empty, spec);
  EXPECT_EQ(json::write(empty), R"({"arch":"arm64","entry":"/app/s/","runtime":"go"})");
}

}  // namespace
}  // namespace qm::publish
