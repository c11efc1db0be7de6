/*
 * Points TMPDIR at a new folder while the object lives, then restores or unsets the variable and
 * deletes the folder. Create it before any code that looks up the log path. The variable belongs
 * to the whole process, so forked children see it too.
 */
#pragma once
// A fresh folder that TMPDIR names for the duration of a test.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace pollux::testing {

class TempDirEnv {
 public:
  TempDirEnv() {
    const char* old = std::getenv("TMPDIR");
    if (old) old_ = old;
    // The pattern is built while the old TMPDIR still applies, and `mkdtemp` writes the final name
    // into this buffer.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pollux-host-test-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    ::setenv("TMPDIR", dir_.c_str(), 1);
  }
  ~TempDirEnv() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path log() const { return dir_ / "quillmar-crash.log"; }
  std::string log_text() const { return read(log()); }

  // A missing file reads as an empty string, so callers that care about existence must check it
  // separately.
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::optional<std::string> old_;
  std::filesystem::path dir_;
};

}  // namespace pollux::testing
