/*
 * Ties a uniquely named folder to the lifetime of one object, with helpers that write and read
 * files in binary mode, so the bytes compared are the bytes stored.
 */
#pragma once
// A fresh folder under the temp folder, removed with everything in it at the end of a test.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pollux-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error code takes a failed removal, so the destructor does not throw for it.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  // Missing parent folders are made first, and an existing file of that name is replaced.
  std::filesystem::path write(const std::filesystem::path& relative, const std::string& content) const {
    auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full;
  }

 private:
  std::filesystem::path path_;
};

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
