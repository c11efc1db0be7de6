/*
 * Moves whole byte ranges through POSIX descriptors and turns errno into error results. The
 * descriptor functions leave closing to their caller, while the path-based write opens and closes
 * its own.
 */
#include "host/user_files/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/os_error/os_error.hpp"

namespace pollux::user_files {

using webhost::fail;
using webhost::Result;

Result<void> write_all(int fd, std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      // A signal interrupted the call before any byte moved, so the same range is tried again.
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    // A write may take only part of the range; the loop goes on with the rest.
    data = data.subspan(static_cast<size_t>(n));
  }
  return {};
}

Result<void> write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(os_error_text(errno));
  auto written = write_all(fd, data);
  // The descriptor is closed even after a failed write, and errno is kept at once. The write error
  // wins when both fail.
  int close_error = ::close(fd) == 0 ? 0 : errno;
  if (!written) return written;
  if (close_error != 0) return fail(os_error_text(close_error));
  return {};
}

Result<std::vector<std::uint8_t>> read_up_to(int fd, std::uint64_t limit) {
  std::vector<std::uint8_t> out;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    out.reserve(static_cast<size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), limit)));
  constexpr size_t kChunk = 1 << 16;
  while (out.size() < limit) {
    // With a limit of 100000 the requests are at most 65536 and then 34464 bytes, so the limit is
    // never passed.
    size_t want = static_cast<size_t>(std::min<std::uint64_t>(kChunk, limit - out.size()));
    size_t at = out.size();
    out.resize(at + want);
    ssize_t n = ::read(fd, out.data() + at, want);
    if (n < 0) {
      out.resize(at);
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    out.resize(at + static_cast<size_t>(n));
    if (n == 0) break;
  }
  return out;
}

}  // namespace pollux::user_files
