#include <gtest/gtest.h>

#include "core/user_dirs/user_dirs.hpp"

namespace {

using pollux::user_dir_from_text;

TEST(UserDirs, ParsesTheUserDirsFile) {
  std::filesystem::path home = "/home/u";
  const char* text =
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Downloads\\\"\"\n"
      "XDG_PICTURES_DIR=\"/data/pics\"\n"
      "XDG_DOCUMENTS_DIR=\"relative/docs\"\n"
      "XDG_MUSIC_DIR=\"$HOME\"\n";
  EXPECT_EQ(user_dir_from_text(text, "XDG_DESKTOP_DIR", home), "/home/u/Desktop");
  EXPECT_EQ(user_dir_from_text(text, "XDG_DOWNLOAD_DIR", home), "/home/u/My \"Downloads\"");
  EXPECT_EQ(user_dir_from_text(text, "XDG_PICTURES_DIR", home), "/data/pics");
  EXPECT_EQ(user_dir_from_text(text, "XDG_DOCUMENTS_DIR", home), std::nullopt);
  EXPECT_EQ(user_dir_from_text(text, "XDG_MUSIC_DIR", home), "/home/u");
  EXPECT_EQ(user_dir_from_text(text, "XDG_VIDEOS_DIR", home), std::nullopt);
  EXPECT_EQ(user_dir_from_text("XDG_DOWNLOAD_DIR=\"/a\"\nXDG_DOWNLOAD_DIR=\"/b\"\n", "XDG_DOWNLOAD_DIR", home), "/b");
}

}  // namespace
