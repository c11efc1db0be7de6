#pragma once
// Helpers for update tests: temporary folders, child processes, signing keys made at test time.
#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pollux::update::testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "update-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

inline std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

inline std::string base64(const std::string& data) {
  std::string out(sodium_base64_ENCODED_LEN(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Starts a program; stdout goes to `stdout_to` when given.
inline pid_t start_process(std::vector<std::string> argv, const std::optional<fs::path>& stdout_to = {},
                           char** env = environ) {
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_to) posix_spawn_file_actions_addopen(&actions, 1, stdout_to->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

inline int wait_process(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int run_process(std::vector<std::string> argv, const std::optional<fs::path>& stdout_to = {}) {
  return wait_process(start_process(std::move(argv), stdout_to));
}

// Polls for a file for up to `limit`; a wait, not a timing assertion.
inline bool wait_for_file(const fs::path& path, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A minisign key pair made with the minisign tool, unencrypted.
struct SigningKey {
  fs::path public_file, secret_file;
  std::string public_setting() const { return base64(read_file(public_file)); }  // as `pubkey`

  static SigningKey make(const fs::path& folder, const std::string& name) {
    SigningKey key{folder / (name + ".pub"), folder / (name + ".key")};
    if (run_process({"minisign", "-G", "-W", "-p", key.public_file.string(), "-s", key.secret_file.string()},
                    folder / (name + ".log")) != 0)
      throw std::runtime_error("minisign -G failed");
    return key;
  }

  // The signature file of `data`, pre-hashed (minisign's default) or legacy.
  std::string sign_file(const fs::path& data_file, bool legacy = false) const {
    const fs::path sig = data_file.string() + ".minisig";
    std::vector<std::string> argv = {"minisign", "-S", "-s", secret_file.string(), "-m", data_file.string(),
                                     "-x", sig.string(), "-t", "test build"};
    if (legacy) argv.push_back("-l");
    if (run_process(argv, data_file.string() + ".log") != 0) throw std::runtime_error("minisign -S failed");
    return read_file(sig);
  }
};

}  // namespace pollux::update::testing
