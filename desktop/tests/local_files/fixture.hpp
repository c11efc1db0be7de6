/*
 * Builds a fresh tree in the temporary folder for each test and removes it afterwards. Tests act
 * on `root` and then look at `outside` and `rootx` to see whether anything leaked past it. The put
 * and get helpers use the file system directly, so checks do not depend on the code under test.
 */
#pragma once
// A temporary tree: `root` with files, folders and links in and out, and `outside` beside it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace local_files_test {
namespace fs = std::filesystem;

class LocalTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "local_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    root = base / "root";
    outside = base / "outside";
    fs::create_directories(root / "sub");
    fs::create_directories(outside);
    fs::create_directories(base / "rootx");
    put(root / "sub" / "file.txt", "hello");
    put(root / "a.txt", "0123456789");
    put(outside / "secret.txt", "secret");
    // The name begins with "root", so a plain text prefix check would wrongly take it for a path
    // inside.
    put(base / "rootx" / "f", "beside");
    fs::create_directory_symlink("sub", root / "link_in");
    // Relative targets count from the link's own folder, here `root`.
    fs::create_directory_symlink("../outside", root / "link_out");
    fs::create_symlink("sub/file.txt", root / "file_link_in");
    fs::create_symlink("../outside/secret.txt", root / "file_link_out");
    // The target does not exist, so a write that followed this link would create it outside.
    fs::create_symlink("../outside/new.txt", root / "dangling_out");
  }
  void TearDown() override { fs::remove_all(base); }

  static void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string root_text() const { return root.string(); }

  fs::path base, root, outside;
};

}  // namespace local_files_test
