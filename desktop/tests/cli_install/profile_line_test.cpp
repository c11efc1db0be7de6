/*
 * Covers the line that puts a folder on PATH in a shell profile: its quoting, the folders it
 * refuses, appending it once, and what a real shell makes of it.
 */
#include <gtest/gtest.h>

#include "host/cli_install/profile_line.hpp"
#include "temp_folder.hpp"

namespace {

using namespace pollux::cli_install;

TEST(ProfileLine, QuotesThePosixWay) {
  EXPECT_EQ(posix_quote("/home/u/bin"), "'/home/u/bin'");
  EXPECT_EQ(posix_quote("/home/o'brien/$(x) `y`"), "'/home/o'\\''brien/$(x) `y`'");
  // $PATH is in double quotes so that it expands, the folder in single quotes so that it does not.
  EXPECT_EQ(profile_path_line("/a b/bin").value(),
            "export PATH=\"$PATH\":'/a b/bin'  # added by Quillmar: qm developer tool");
}

TEST(ProfileLine, RefusesLineBreaksAndNul) {
  EXPECT_FALSE(profile_path_line("/a\nrm -rf ~\n").ok());
  EXPECT_FALSE(profile_path_line("/a\rb").ok());
  // The length is given because a plain C string would end at the NUL.
  EXPECT_FALSE(profile_path_line(std::string_view("/a\0b", 4)).ok());
}

TEST(ProfileLine, AppendsOnceAndKeepsTheRest) {
  TempFolder home;
  auto profile = home.write(".profile", "umask 022");  // no final line break
  ASSERT_TRUE(ensure_profile_line(profile, "/x/bin").ok());
  ASSERT_TRUE(ensure_profile_line(profile, "/x/bin").ok());
  // The missing line break is added first, or the export would run on from "umask 022".
  EXPECT_EQ(read_text(profile), "umask 022\n" + profile_path_line("/x/bin").value() + "\n");
}

TEST(ProfileLine, QuotedFolderSurvivesAShell) {
  TempFolder home;
  std::string dir = (home.path() / "o'brien $(touch pwned)").string();
  auto profile = home.path() / ".profile";
  ASSERT_TRUE(ensure_profile_line(profile, dir).ok());
  // The shell works in home, so a touch run from the folder's name would leave its file there,
  // where the last check looks.
  std::string command = "cd '" + home.path().string() + "' && PATH=/usr/bin:/bin . ./.profile && printf %s \"$PATH\"";
  // popen already runs a shell, so the command is quoted once more to reach the inner sh
  // unchanged.
  FILE* shell = ::popen(("sh -c " + posix_quote(command)).c_str(), "r");
  ASSERT_NE(shell, nullptr);
  char buffer[4096] = {};
  size_t n = fread(buffer, 1, sizeof buffer - 1, shell);
  ::pclose(shell);
  EXPECT_EQ(std::string(buffer, n), "/usr/bin:/bin:" + dir);
  EXPECT_FALSE(std::filesystem::exists(home.path() / "pwned"));
}

}  // namespace
