#include <gtest/gtest.h>

#include <optional>

#include "host/user_files/read_dropped_file.hpp"
#include "temp_folder.hpp"

namespace {

using pollux::user_files::read_dropped_file;

constexpr const char* kNotReadable = "拖入的文件不存在或不可读取";

struct Case {
  const char* what;
  size_t file_size;                // bytes of the file; SIZE_MAX: a folder; 0 with missing: no file
  bool missing;
  std::optional<std::uint64_t> max_bytes;
  const char* error;  // nullptr: the whole file comes back
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ReadDropped : public testing::TestWithParam<Case> {};

TEST_P(ReadDropped, Table) {
  const Case& c = GetParam();
  TempFolder folder;
  auto path = folder.path() / "dropped";
  if (c.file_size == SIZE_MAX) std::filesystem::create_directory(path);
  else if (!c.missing) folder.write("dropped", std::string(c.file_size, 'x'));

  auto read = read_dropped_file(path.string(), c.max_bytes);
  if (c.error == nullptr) {
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->size(), c.file_size);
  } else {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadDropped,
    testing::Values(Case{"folder", SIZE_MAX, false, std::nullopt, kNotReadable},
                    Case{"missing", 0, true, std::nullopt, kNotReadable},
                    Case{"size equals limit", 52428800, false, 52428800, nullptr},
                    Case{"one byte over 50 MiB", 52428801, false, 52428800, "文件超过 50MB 上限"},
                    Case{"limit below one MiB", 2000, false, 1000, "文件超过 0MB 上限"},
                    Case{"no limit", 300000, false, std::nullopt, nullptr},
                    Case{"zero limit, empty file", 0, false, 0, nullptr},
                    Case{"zero limit, one byte", 1, false, 0, "文件超过 0MB 上限"}));

TEST(ReadDroppedFile, FollowsLinksToFiles) {
  TempFolder folder;
  auto target = folder.write("real.txt", "abc");
  std::filesystem::create_symlink(target, folder.path() / "link");
  auto read = read_dropped_file((folder.path() / "link").string(), 3);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(std::string(read->begin(), read->end()), "abc");
  std::filesystem::create_symlink(folder.path() / "gone", folder.path() / "dangling");
  EXPECT_EQ(read_dropped_file((folder.path() / "dangling").string(), std::nullopt).error(), kNotReadable);
}

TEST(ReadDroppedFile, NeverReadsPastTheLimitWhenTheSizeLies) {
  // /proc files report size 0 but hold more: the limit must still hold.
  auto read = read_dropped_file("/proc/self/maps", 10);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "文件超过 0MB 上限");
}

}  // namespace
