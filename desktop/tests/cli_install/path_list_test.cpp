/*
 * Checks whether a PATH value already holds a given folder. Entries are split at colons and
 * compared by path parts, not as raw text.
 */
#include <gtest/gtest.h>

#include "host/cli_install/path_list.hpp"

namespace {

struct Case {
  const char* path_value;
  bool contains;
};
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.path_value << '"'; }

class PathContainsDir : public testing::TestWithParam<Case> {};

TEST_P(PathContainsDir, Table) {
  EXPECT_EQ(pollux::cli_install::path_contains_dir(GetParam().path_value, "/home/u/.local/share/Quillmar/bin"),
            GetParam().contains);
}

// Doubled slashes, "." parts and a trailing slash make no difference. Letter case, quotes, a
// leading space, ".." and a missing leading slash do, and a parent folder does not count as a
// match.
INSTANTIATE_TEST_SUITE_P(
    Table, PathContainsDir,
    testing::Values(Case{"/usr/bin:/home/u/.local/share/Quillmar/bin", true},
                    Case{"/home/u/.local/share/Quillmar/bin/", true},
                    Case{"/home//u/.local/share/./Quillmar//bin", true},
                    Case{"/usr/bin::/home/u/.local/share/Quillmar/bin:", true},
                    Case{"/home/u/.local/share/quillmar/bin", false},
                    Case{"\"/home/u/.local/share/Quillmar/bin\"", false},
                    Case{" /home/u/.local/share/Quillmar/bin", false},
                    Case{"/home/u/.local/share/Quillmar/bin/../bin", false},
                    Case{"home/u/.local/share/Quillmar/bin", false},
                    Case{"/home/u/.local/share/Quillmar", false}, Case{"", false}, Case{":", false}));

TEST(PathContainsDir, RelativeFolders) {
  EXPECT_TRUE(pollux::cli_install::path_contains_dir("/bin:Quillmar/bin", "./Quillmar/bin"));
  // Empty entries match nothing, not even ".", although a POSIX shell reads them as the current
  // folder.
  EXPECT_FALSE(pollux::cli_install::path_contains_dir("/bin::", "."));
}

}  // namespace
