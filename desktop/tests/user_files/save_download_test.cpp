#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "host/user_files/save_download.hpp"
#include "temp_folder.hpp"

namespace {

using pollux::UserEnv;
using pollux::user_files::numbered_name;
using pollux::user_files::save_download;

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SaveDownload, NumberedNames) {
  EXPECT_EQ(numbered_name("a.txt", 1), "a (1).txt");
  EXPECT_EQ(numbered_name("a.tar.gz", 2), "a.tar (2).gz");
  EXPECT_EQ(numbered_name("README", 3), "README (3)");
  EXPECT_EQ(numbered_name(".bashrc", 1), ".bashrc (1)");
  EXPECT_EQ(numbered_name("..", 1), ".. (1)");
  EXPECT_EQ(numbered_name("a.", 1), "a (1).");
}

TEST(SaveDownload, UsesXdgDownloadFolderAndNeverReplaces) {
  TempFolder home;
  home.write(".config/user-dirs.dirs", "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/下载\"\n");
  UserEnv env{home.path().string(), "", ""};

  auto first = save_download("a/b:c\\d.txt", bytes("one"), env);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), (home.path() / "下载" / "abcd.txt").string());
  auto second = save_download("abcd.txt", bytes("two"), env);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value(), (home.path() / "下载" / "abcd (1).txt").string());
  auto third = save_download("abcd.txt", bytes("three"), env);
  EXPECT_EQ(third.value(), (home.path() / "下载" / "abcd (2).txt").string());

  EXPECT_EQ(read_text(first.value()), "one");
  EXPECT_EQ(read_text(second.value()), "two");
  EXPECT_EQ(read_text(third.value()), "three");
}

TEST(SaveDownload, FallsBackToHomeDownloadsAndKeepsBlanks) {
  TempFolder home;
  UserEnv env{home.path().string(), (home.path() / "no-config").string(), ""};
  auto saved = save_download("  x.bin ", bytes(""), env);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved.value(), (home.path() / "Downloads" / "  x.bin ").string());
  auto blank = save_download(" / ", bytes("b"), env);
  EXPECT_EQ(blank.value(), (home.path() / "Downloads" / "download.bin").string());
}

TEST(SaveDownload, ANameWithNulIsRefusedAndNothingIsWritten) {
  TempFolder home;
  UserEnv env{home.path().string(), (home.path() / "no-config").string(), ""};
  auto saved = save_download(std::string("report.pdf\0.exe", 15), bytes("x"), env);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Invalid argument (os error 22)");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "Downloads" / "report.pdf"));
}

TEST(SaveDownload, UnknownHomeFails) {
  auto saved = save_download("x", bytes("x"), UserEnv{"", "", ""});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "unknown path");
}

TEST(SaveDownload, PlantedLinkAndFolderAreLeftAlone) {
  TempFolder home;
  TempFolder elsewhere;
  auto victim = elsewhere.write("victim", "keep");
  std::filesystem::create_directories(home.path() / "Downloads" / "dir");
  std::filesystem::create_symlink(victim, home.path() / "Downloads" / "link");
  UserEnv env{home.path().string(), "", ""};

  auto via_link = save_download("link", bytes("x"), env);
  ASSERT_TRUE(via_link.ok());
  EXPECT_EQ(via_link.value(), (home.path() / "Downloads" / "link (1)").string());
  EXPECT_EQ(read_text(victim), "keep");

  auto over_dir = save_download("dir", bytes("y"), env);
  EXPECT_EQ(over_dir.value(), (home.path() / "Downloads" / "dir (1)").string());
  auto dots = save_download("..", bytes("z"), env);
  EXPECT_EQ(dots.value(), (home.path() / "Downloads" / ".. (1)").string());
}

TEST(SaveDownload, WriteFailureGivesSystemText) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempFolder home;
  std::filesystem::create_directories(home.path() / "Downloads");
  ::chmod((home.path() / "Downloads").c_str(), 0500);
  auto saved = save_download("x", bytes("x"), UserEnv{home.path().string(), "", ""});
  ::chmod((home.path() / "Downloads").c_str(), 0700);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Permission denied (os error 13)");
}

}  // namespace
