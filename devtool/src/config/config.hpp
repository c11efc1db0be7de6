#pragma once
// The login state kept between runs in ~/.quillmar/config.json.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace qm::config {

struct Config {
  std::string device;
  std::string token;
  std::string mcToken;
  std::string user;
  std::string clientId;
  bool loggedIn() const { return !device.empty() && !token.empty(); }
};

// The file's bytes: declared key order, two-space indent, no final line feed.
std::string encode(const Config& c);
// Lenient: invalid JSON gives an empty record, a wrong-typed field stays empty.
Config decode(std::string_view bytes);

// $HOME, else the passwd entry of the current user.
Result<std::filesystem::path> userHome();

class Store {
 public:
  using HomeLookup = std::function<Result<std::filesystem::path>()>;
  explicit Store(HomeLookup home) : home_(std::move(home)) {}

  Result<std::filesystem::path> path() const;
  Config load() const;
  // Written atomically: a temporary file in the same folder, synced, then renamed.
  Result<void> save(const Config& c) const;
  // The persistent client id; created and saved on first use ("" when no random bytes).
  std::string clientId() const;

 private:
  HomeLookup home_;
};

}  // namespace qm::config
