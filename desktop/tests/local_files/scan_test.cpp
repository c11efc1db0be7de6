/*
 * Checks what a scan lists, in which order and how the records look as JSON. Most tests fill an
 * empty scan folder, so the full list can be compared exactly; the link test scans the ready-made
 * tree instead. The last steps of the path are covered too: names turned into valid text, and the
 * direct JSON writer held against the library's output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "fixture.hpp"
#include "host/local_files/local_files.hpp"

namespace local_files_test {
namespace {
using namespace pollux::local_files;

std::vector<std::string> paths_of(const std::vector<LocalScanEntry>& entries) {
  std::vector<std::string> paths;
  for (const auto& entry : entries) paths.push_back(entry.path);
  return paths;
}

// The pointer leads into the given vector and is valid only while that lives unchanged; null means
// no such path.
const LocalScanEntry* find(const std::vector<LocalScanEntry>& entries, const std::string& path) {
  for (const auto& entry : entries) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

class LocalScan : public LocalTree {
 protected:
  void SetUp() override {
    // This must come first, as it creates `base`, under which the scan folder is placed.
    LocalTree::SetUp();
    scan_root = base / "scan";
    fs::create_directories(scan_root);
  }
  fs::path scan_root;
};

TEST_F(LocalScan, CreatesAMissingRootAndAnswersAnEmptyList) {
  auto scanned = local_scan((base / "new" / "deeper").string());
  ASSERT_TRUE(scanned) << scanned.error();
  EXPECT_TRUE(scanned->empty());
  EXPECT_TRUE(fs::is_directory(base / "new" / "deeper"));
  EXPECT_EQ(nlohmann::ordered_json(*scanned).dump(), "[]");
}

TEST_F(LocalScan, AFileInPlaceOfTheRootIsAnError) {
  auto scanned = local_scan((root / "a.txt").string());
  ASSERT_FALSE(scanned);
  // Only the form of a system error is required, not a particular number.
  EXPECT_NE(scanned.error().find("(os error "), std::string::npos) << scanned.error();
}

TEST_F(LocalScan, SortsByBytesAndLeavesOutOnlyTheTopLevelGit) {
  for (const char* folder : {"a", ".git/objects", "sub/.git", ".github", "B"}) fs::create_directories(scan_root / folder);
  for (const char* file : {"a.txt", "a/b", ".git/HEAD", ".git/objects/x", ".gitignore", ".GIT", "sub/.git/config", "B/c"}) {
    put(scan_root / file, "1");
  }
  auto scanned = local_scan(scan_root.string());
  ASSERT_TRUE(scanned) << scanned.error();
  // Byte order puts capitals before small letters and "." (2E) before "/" (2F), so a.txt comes
  // between a and a/b. The skipped name is matched exactly and only at the top, so .GIT and
  // sub/.git stay.
  EXPECT_EQ(paths_of(*scanned), (std::vector<std::string>{".GIT", ".github", ".gitignore", "B", "B/c", "a", "a.txt",
                                                          "a/b", "sub", "sub/.git", "sub/.git/config"}));
}

TEST_F(LocalScan, ListsLinksAsNonFoldersWithoutWalkingThem) {
  auto scanned = local_scan(root_text());
  ASSERT_TRUE(scanned) << scanned.error();
  EXPECT_EQ(paths_of(*scanned), (std::vector<std::string>{"a.txt", "dangling_out", "file_link_in", "file_link_out",
                                                          "link_in", "link_out", "sub", "sub/file.txt"}));
  // A link to a folder is no folder here, and nothing below link_in or link_out is listed.
  EXPECT_FALSE(find(*scanned, "link_in")->is_dir);
  EXPECT_FALSE(find(*scanned, "link_out")->is_dir);
  EXPECT_TRUE(find(*scanned, "sub")->is_dir);
  EXPECT_EQ(find(*scanned, "sub")->size, 0u);
  EXPECT_EQ(find(*scanned, "a.txt")->size, 10u);
}

TEST_F(LocalScan, WritesRecordsInFieldOrderWithMillisecondTimes) {
  put(scan_root / "new.txt", "abc");
  put(scan_root / "old.txt", "x");
  // 1700000000 s and 123456789 ns become 1700000000123 ms, with the rest cut off. The second time
  // lies a day before 1970 and is reported as 0, not as a negative number.
  const struct timespec recent[2] = {{1700000000, 123456789}, {1700000000, 123456789}};
  const struct timespec ancient[2] = {{-86400, 5}, {-86400, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (scan_root / "new.txt").c_str(), recent, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, (scan_root / "old.txt").c_str(), ancient, 0), 0);
  auto scanned = local_scan(scan_root.string());
  ASSERT_TRUE(scanned) << scanned.error();
  EXPECT_EQ(nlohmann::ordered_json(*scanned).dump(),
            R"([{"path":"new.txt","is_dir":false,"size":3,"mtime":1700000000123},)"
            R"({"path":"old.txt","is_dir":false,"size":1,"mtime":0}])");
}

TEST_F(LocalScan, NamesBecomeLossyTextWithBackslashesAsSlashes) {
  // A lone FF byte is legal in a Linux file name but not in UTF-8, so it is listed as U+FFFD.
  put(scan_root / "bad\xff", "1");
  put(scan_root / "x\\y", "1");
  auto scanned = local_scan(scan_root.string());
  ASSERT_TRUE(scanned) << scanned.error();
  EXPECT_EQ(paths_of(*scanned), (std::vector<std::string>{"bad\xEF\xBF\xBD", "x/y"}));
}

TEST(LocalScanAnswer, TheDirectTextIsTheRecordsJsonByteForByte) {
  // The rows hold the largest 64-bit size and time, a negative time, control characters, quotes
  // and a cut-off UTF-8 sequence, where a hand-written encoder could differ from the library.
  const std::vector<LocalScanEntry> entries = {
      {"", false, 0, 0},
      {"plain.txt", false, 3, 1700000000123},
      {"folder", true, 0, 1},
      {"quote\"back\\slash/ctl\x01\x1f\t\n\x7f", false, 18446744073709551615ull, 9223372036854775807},
      {"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", false, 42, -1},
      {"broken\xC3", false, 1, 2},
  };
  EXPECT_EQ(pollux::core::to_json_text(entries),
            nlohmann::ordered_json(entries).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  EXPECT_EQ(pollux::core::to_json_text(std::vector<LocalScanEntry>{}), "[]");
}

TEST_F(LocalScan, RefusesAnEmbeddedNul) {
  // The explicit length keeps the NUL, without which the existing folder would simply be scanned.
  EXPECT_EQ(local_scan(scan_root.string() + std::string("\0x", 2)).error(), "Invalid argument (os error 22)");
}

}  // namespace
}  // namespace local_files_test
