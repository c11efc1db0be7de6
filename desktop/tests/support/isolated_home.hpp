#pragma once
// A throw-away HOME with its XDG folders for tests that start web views, set for the whole
// process and removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>

class IsolatedHome {
 public:
  explicit IsolatedHome(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    dir_ = ::mkdtemp(pattern.data());
    for (const char* sub : {"data", "cache", "config", "runtime"}) std::filesystem::create_directories(dir_ / sub);
    std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  }
  ~IsolatedHome() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
