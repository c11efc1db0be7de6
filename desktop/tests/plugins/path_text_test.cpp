/*
 * Checks path functions that work on text, using invented paths that need not exist. A table runs
 * each path through four functions, and further tests cover cutting extensions, joining and
 * resolving.
 */
#include <gtest/gtest.h>

#include "path/path_text.hpp"

namespace webhost::plugins {
namespace {

struct TextCase {
  std::string path, normal, dirname, extname, basename;  // "!" stands for a refusal
};

// Folds a failed result into "!", so the table can hold refusals beside ordinary strings.
std::string or_refused(const Result<std::string>& r) { return r ? r.value() : "!"; }

TEST(PathText, Table) {
  // Edge cases: the root and the empty path have no parent or name, and a leading dot does not
  // start an extension, so ".hidden" has none.
  const TextCase cases[] = {
      {"/a/b/../c/d.txt", "/a/c/d.txt", "/a/c", "txt", "d.txt"},
      {"a/./b/", "a/b", "a", "!", "b"},
      {"file.tar.gz", "file.tar.gz", ".", "gz", "file.tar.gz"},
      {"/", "/", "!", "!", "!"},
      {"", ".", "!", "!", "!"},
      {".hidden", ".hidden", ".", "!", ".hidden"},
      {"../x", "../x", "..", "!", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(normalize_path(c.path), c.normal);
    EXPECT_EQ(or_refused(path_dirname(c.path)), c.dirname);
    EXPECT_EQ(or_refused(path_extname(c.path)), c.extname);
    EXPECT_EQ(or_refused(path_basename(c.path, "")), c.basename);
  }
}

TEST(PathText, BasenameCutsTheGivenExtension) {
  EXPECT_EQ(or_refused(path_basename("/x/d.txt", "txt")), "d");
  EXPECT_EQ(or_refused(path_basename("/x/d.txt", ".txt")), "d");
  // A name that consists of nothing but the extension is kept whole, so the result is never empty
  // here.
  EXPECT_EQ(or_refused(path_basename("/x/.txt", ".txt")), ".txt");
  EXPECT_EQ(or_refused(path_basename("/x/d.txt", "md")), "d.txt");
}

TEST(PathText, JoinAppendsEveryPartResolveRestartsAtAbsoluteOnes) {
  // "/b" is appended in spite of its slash, the empty part adds nothing, and "c/.." cancels
  // itself.
  EXPECT_EQ(join_paths({"/a", "/b", "", "c/.."}), "/a/b");
  EXPECT_EQ(join_paths({}), ".");
  EXPECT_EQ(resolve_paths("/home/u", {"x", "../y"}), "/home/u/y");
  // "/etc" discards the base and "x" before it, leaving "/etc/z".
  EXPECT_EQ(resolve_paths("/home/u", {"x", "/etc", "z"}), "/etc/z");
  EXPECT_TRUE(path_is_absolute("/a"));
  EXPECT_FALSE(path_is_absolute("a/b"));
}

}  // namespace
}  // namespace webhost::plugins
