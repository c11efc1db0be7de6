#include <gtest/gtest.h>

#include "host/user_files/save_as.hpp"
#include "temp_folder.hpp"

namespace {

using pollux::user_files::save_as;

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SaveAs, CancelWritesNothing) {
  std::string suggested;
  auto saved = save_as("a/b.txt", bytes("x"), [&](const std::string& name) -> std::optional<std::string> {
    suggested = name;
    return std::nullopt;
  });
  ASSERT_TRUE(saved.ok());
  EXPECT_FALSE(saved->has_value());
  EXPECT_EQ(suggested, "ab.txt");
}

TEST(SaveAs, WritesTheChosenPathReplacingIt) {
  TempFolder folder;
  auto target = folder.write("chosen.txt", "old and longer");
  auto saved = save_as("  ", bytes("new"), [&](const std::string& name) -> std::optional<std::string> {
    EXPECT_EQ(name, "download.bin");
    return target.string();
  });
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->value(), target.string());
  EXPECT_EQ(read_text(target), "new");
}

TEST(SaveAs, WriteFailureGivesSystemText) {
  TempFolder folder;
  auto saved = save_as("x", bytes("x"), [&](const std::string&) -> std::optional<std::string> {
    return (folder.path() / "missing" / "x").string();
  });
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "No such file or directory (os error 2)");
}

}  // namespace
