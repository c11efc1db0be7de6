#include "host/crash_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pollux::host {

std::string crash_log_path() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir + "quillmar-crash.log";
}

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

int open_crash_log(const char* path) {
  // O_NONBLOCK: a fifo planted at the path fails to open instead of hanging the writer.
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                        0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void append_crash_log(std::string_view text) {
  try {
    const int fd = open_crash_log(crash_log_path().c_str());
    if (fd < 0) return;
    write_all(fd, text.data(), text.size());
    write_all(fd, "\n", 1);
    ::close(fd);
  } catch (...) {
    // Out of memory for the path: the entry is lost, as any other failure to log.
  }
}

std::string format_panic_entry(std::optional<std::string_view> message, SourcePlace where) {
  std::string entry = "PANIC: panicked at ";
  entry.append(where.file)
      .append(":")
      .append(std::to_string(where.line))
      .append(":")
      .append(std::to_string(where.column));
  if (message) entry.append(":\n").append(*message);
  return entry;
}

}  // namespace pollux::host
