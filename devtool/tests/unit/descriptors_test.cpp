/*
 * Checks the parsing and rewriting of app descriptors with literal inputs and exact expected
 * results. Each test hands text straight to one function, with no files involved. Together they
 * pin which bytes pass through untouched and which are written anew as sorted JSON.
 */
#include "app/descriptors.hpp"

#include <gtest/gtest.h>

namespace qm::app {
namespace {

TEST(Slug, Rule) {
  // The length limit is 64: 64 letters pass and 65 fail.
  for (const std::string& good : std::vector<std::string>{"a", "my-app-2", "-", "---", std::string(64, 'a')}) EXPECT_TRUE(validSlug(good)) << good;
  for (const std::string& bad : std::vector<std::string>{"", std::string(65, 'a'), "My-App", "my_app", "my.app", "a b", "中文"})
    EXPECT_FALSE(validSlug(bad)) << bad;
}

TEST(Appmgr, DefaultsCaseAndTypes) {
  auto spec = parseAppmgr(R"({"SLUG":"s","Scopes":["a"],"dist":"web","extra":1})");
  ASSERT_TRUE(spec.ok());
  EXPECT_EQ(spec->slug, "s");
  EXPECT_EQ(spec->runtime, "go");
  EXPECT_EQ(spec->version, "dev");
  EXPECT_EQ(spec->scopes, std::vector<std::string>{"a"});
  EXPECT_EQ(spec->dist, "web");
  // A blank version is kept as written, while null counts as absent and gives the default dev.
  EXPECT_EQ(parseAppmgr(R"({"version":" "})")->version, " ");
  EXPECT_EQ(parseAppmgr(R"({"version":null})")->version, "dev");
  EXPECT_EQ(parseAppmgr("null")->runtime, "go");
  for (const char* bad : {R"({"version":1})", R"({"scopes":"x"})", "[]", "{"}) EXPECT_FALSE(parseAppmgr(bad).ok()) << bad;
}

TEST(Manifest, RawBytesNameIconPlatform) {
  struct Case {
    std::string file, bytes, name, icon, platform;
  };
  // bytes is the exact source text of the manifest member, spacing included, when that member is a
  // filled object or null; for {} or an empty string it is the whole file. An outer name wins over
  // an inner one, but 5 is not a string, so M is taken.
  const Case cases[] = {
      {R"({"name":"N","icon":"I","manifest":{ "platform" : "p","name":"M" }})", R"({ "platform" : "p","name":"M" })",
       "N", "I", "p"},
      {R"({"name":5,"manifest":{"name":"M","icon":"J"}})", R"({"name":"M","icon":"J"})", "M", "J", ""},
      {R"({"platform":"top","manifest":{}})", R"({"platform":"top","manifest":{}})", "", "", "top"},
      {R"({"manifest":""})", R"({"manifest":""})", "", "", ""},
      {R"({"manifest":null})", "null", "", "", ""},
      {"{\"platform\":\"whole\"}\n", "{\"platform\":\"whole\"}\n", "", "", "whole"},
      {"not json", "not json", "", "", ""},
      {R"(["a"])", R"(["a"])", "", "", ""},
  };
  for (const auto& c : cases) {
    Manifest m = manifestFrom(c.file);
    EXPECT_EQ(m.bytes, c.bytes) << c.file;
    EXPECT_EQ(m.name, c.name) << c.file;
    EXPECT_EQ(m.icon, c.icon) << c.file;
    EXPECT_EQ(m.platform, c.platform) << c.file;
  }
}

TEST(EntryURL, Table) {
  struct Case {
    std::string in, out;
    bool added;
  };
  // An entry_url that is already filled leaves the bytes untouched. Otherwise the object is
  // rewritten compact and sorted, so 1.50 becomes 1.5; a null capabilities stays null, as only a
  // missing key gets an empty array.
  const Case cases[] = {
      {"", R"({"capabilities":[],"entry_url":"/app/s/"})", true},
      {"null", R"({"capabilities":[],"entry_url":"/app/s/"})", true},
      {"not json", R"({"capabilities":[],"entry_url":"/app/s/"})", true},
      {"{}", R"({"capabilities":[],"entry_url":"/app/s/"})", true},
      {R"({ "entry_url" : "/x" })", R"({ "entry_url" : "/x" })", false},
      {R"({"entry_url":"  ","z":1,"capabilities":null})", R"({"capabilities":null,"entry_url":"/app/s/","z":1})", true},
      {R"({"entry_url":5,"capabilities":["c"],"m":{"b":1,"a":1.50}})",
       R"({"capabilities":["c"],"entry_url":"/app/s/","m":{"a":1.5,"b":1}})", true},
  };
  for (const auto& c : cases) {
    auto r = ensureEntryURL(c.in, "s");
    EXPECT_EQ(r.bytes, c.out) << c.in;
    EXPECT_EQ(r.added, c.added) << c.in;
  }
}

TEST(PkgSpec, SortedIndentedWithArchAndEveryKey) {
  // Keys are compared exactly here: the arch argument replaces arm64, while Arch stays as its own
  // key and sorts first because capitals come before small letters in byte order.
  auto s = pkgSpec(R"({"slug":"a","arch":"arm64","port_env":"PORT","Arch":"x"})", "amd64");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(*s, "{\n  \"Arch\": \"x\",\n  \"arch\": \"amd64\",\n  \"port_env\": \"PORT\",\n  \"slug\": \"a\"\n}");
  EXPECT_EQ(*pkgSpec("null", "arm64"), "{\n  \"arch\": \"arm64\"\n}");
  EXPECT_FALSE(pkgSpec("[1]", "arm64").ok());
}

}  // namespace
}  // namespace qm::app
