/*
 * Wraps POSIX file calls so that failures come back as errors naming the operation, the path and
 * the errno text. Reading and writing loop over partial transfers and restart after EINTR.
 * writeFile opens and closes around writeAll, which leaves the descriptor to its caller.
 */
#include "core/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm {
namespace fs = std::filesystem;

// Reads errno, so it must run before another call can change it.
std::string systemError(const std::string& op, const fs::path& p) {
  return op + " " + p.string() + ": " + std::strerror(errno);
}

Result<std::string> readFile(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(systemError("open", p));
  std::string out;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Built before close, which may overwrite errno.
      Error e = fail(systemError("read", p));
      ::close(fd);
      return e;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

Result<void> writeAll(int fd, std::string_view bytes, const fs::path& p) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(systemError("write", p));
    done += static_cast<size_t>(n);
  }
  return {};
}

Result<void> writeFile(const fs::path& p, std::string_view bytes, mode_t mode) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return fail(systemError("open", p));
  auto written = writeAll(fd, bytes, p);
  // The descriptor is closed in either case, but an earlier write error wins over a close error.
  if (::close(fd) != 0 && written) return fail(systemError("close", p));
  return written;
}

Result<void> makeDirs(const fs::path& dir, mode_t mode) {
  if (dir.empty()) return {};
  struct stat st{};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    // stat succeeded, so errno holds no reason yet; this supplies one for the message.
    errno = ENOTDIR;
    return fail(systemError("mkdir", dir));
  }
  const fs::path parent = dir.parent_path();
  // The root is its own parent, which ends the recursion; a relative path ends at the empty check
  // above.
  if (parent != dir) {
    if (auto r = makeDirs(parent, mode); !r) return r;
  }
  // EEXIST is accepted because another process may create the folder after the stat.
  if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return fail(systemError("mkdir", dir));
  return {};
}

bool pathExists(const fs::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0;
}

fs::path cleanJoin(const fs::path& a, std::string_view b) {
  std::string joined = a.string();
  // Joining as text turns "a" and "/etc" into "a//etc", cleaned to "a/etc"; the path operator
  // would yield "/etc".
  if (!joined.empty() && !b.empty()) joined += '/';
  joined += b;
  fs::path p = fs::path(joined).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? fs::path(".") : fs::path(s);
}

std::string baseName(const fs::path& dir) {
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) return "";
  // A folder given as "." normalizes to a path with a trailing slash, whose filename would be
  // empty, so slashes are stripped first.
  std::string s = abs.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  if (s == "/") return s;
  return fs::path(s).filename().string();
}

}  // namespace qm
