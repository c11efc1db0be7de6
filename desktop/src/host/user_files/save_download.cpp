#include "host/user_files/save_download.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/os_error/os_error.hpp"
#include "host/user_files/file_io.hpp"
#include "host/user_files/save_name.hpp"

namespace pollux::user_files {

using webhost::fail;
using webhost::Result;

namespace {

constexpr unsigned kMaxAlternatives = 10000;

}  // namespace

std::string numbered_name(std::string_view name, unsigned n) {
  // The extension starts at the last dot that follows some other character than a dot,
  // so ".bashrc" and ".." have none.
  size_t dot = name.rfind('.');
  bool has_extension = dot != std::string_view::npos && dot > 0 &&
                       name.substr(0, dot).find_first_not_of('.') != std::string_view::npos;
  std::string_view stem = has_extension ? name.substr(0, dot) : name;
  std::string_view extension = has_extension ? name.substr(dot) : std::string_view{};
  return std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
}

Result<std::string> save_download_into(const std::filesystem::path& downloads, std::string_view name,
                                       std::span<const std::uint8_t> data) {
  // The system would cut the name at a NUL and write a file other than the one reported.
  if (name.find('\0') != std::string_view::npos) return fail(os_error_text(EINVAL));
  std::error_code ignored;
  std::filesystem::create_directories(downloads, ignored);
  std::string file_name = save_file_name(name);
  for (unsigned n = 0; n <= kMaxAlternatives; ++n) {
    std::filesystem::path target = downloads / (n == 0 ? file_name : numbered_name(file_name, n));
    // O_EXCL: an existing file (or a planted link) is never opened, so never replaced.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(os_error_text(errno));
    }
    auto written = write_all(fd, data);
    int close_error = ::close(fd) == 0 ? 0 : errno;
    if (!written) return fail(written.error());
    if (close_error != 0) return fail(os_error_text(close_error));
    return lossy_utf8(target.native());
  }
  return fail(os_error_text(EEXIST));
}

Result<std::string> save_download(std::string_view name, std::span<const std::uint8_t> data, const UserEnv& env) {
  auto downloads = user_dir(env, "XDG_DOWNLOAD_DIR", "Downloads");
  if (!downloads) return fail("unknown path");
  return save_download_into(*downloads, name, data);
}

}  // namespace pollux::user_files
