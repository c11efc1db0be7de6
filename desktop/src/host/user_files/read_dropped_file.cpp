#include "host/user_files/read_dropped_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "core/os_error/os_error.hpp"
#include "host/user_files/file_io.hpp"

namespace pollux::user_files {

using webhost::fail;
using webhost::Result;

namespace {

constexpr const char* kNotReadable = "拖入的文件不存在或不可读取";

std::string too_large_text(std::uint64_t max_bytes) {
  return "文件超过 " + std::to_string(max_bytes / 1048576) + "MB 上限";
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Result<std::vector<std::uint8_t>> read_dropped_file(const std::string& path, std::optional<std::uint64_t> max_bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return fail(kNotReadable);
  // O_NONBLOCK: if the path was swapped for a FIFO meanwhile, opening must not hang the loop.
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) return fail(os_error_text(errno));
  if (::fstat(file.fd, &info) != 0) return fail(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return fail(kNotReadable);
  if (!max_bytes) return read_up_to(file.fd, std::numeric_limits<std::uint64_t>::max());
  if (static_cast<std::uint64_t>(info.st_size) > *max_bytes) return fail(too_large_text(*max_bytes));
  // One byte more than allowed tells a file that grew after the size check.
  std::uint64_t limit = *max_bytes == std::numeric_limits<std::uint64_t>::max() ? *max_bytes : *max_bytes + 1;
  auto bytes = read_up_to(file.fd, limit);
  if (!bytes) return bytes;
  if (bytes->size() > *max_bytes) return fail(too_large_text(*max_bytes));
  return bytes;
}

}  // namespace pollux::user_files
