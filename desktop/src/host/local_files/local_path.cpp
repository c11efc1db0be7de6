#include "host/local_files/local_path.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "core/os_error/os_error.hpp"

namespace pollux::local_files {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A leading separator, or a drive with a root separator ("C:\x", "C:/x"), which page script
// written for other systems may send.
bool is_absolute(const std::string& path) {
  if (!path.empty() && is_separator(path[0])) return true;
  return path.size() >= 3 && is_drive_letter(path[0]) && path[1] == ':' && is_separator(path[2]);
}

webhost::Result<std::vector<std::string>> normalise_segments(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return webhost::fail(kPathEscapesRoot);
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

std::string join(const std::vector<std::string>& segments, std::size_t count) {
  if (count == 0) return ".";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  return out;
}

}  // namespace

std::string LocalTarget::relative() const { return join(segments, segments.size()); }

std::string LocalTarget::parent_relative() const { return join(segments, segments.empty() ? 0 : segments.size() - 1); }

std::string local_error_text(int error_number) {
  return error_number == EXDEV ? kPathEscapesRoot : os_error_text(error_number);
}

webhost::Result<void> reject_embedded_nul(const std::string& text) {
  if (text.find('\0') != std::string::npos) return webhost::fail(os_error_text(EINVAL));
  return {};
}

webhost::Result<Descriptor> open_beneath(int dirfd, const std::string& relative, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd;
  do {
    fd = ::syscall(SYS_openat2, dirfd, relative.c_str(), &how, sizeof how);
  } while (fd < 0 && errno == EAGAIN);
  if (fd < 0) return webhost::fail(local_error_text(errno));
  return Descriptor(static_cast<int>(fd));
}

webhost::Result<LocalRoot> open_local_root(const std::string& root) {
  if (auto valid = reject_embedded_nul(root); !valid) return webhost::Err{valid.error()};
  std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(root.c_str(), nullptr), &std::free);
  if (!canonical) return webhost::fail(os_error_text(errno));
  const int fd = ::open(canonical.get(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return webhost::fail(os_error_text(errno));
  return LocalRoot{canonical.get(), Descriptor(fd)};
}

webhost::Result<LocalTarget> resolve_local_path(const std::string& root, const std::string& path) {
  auto opened = open_local_root(root);
  if (!opened) return webhost::Err{opened.error()};
  if (auto valid = reject_embedded_nul(path); !valid) return webhost::Err{valid.error()};
  if (is_absolute(path)) return webhost::fail(kPathMustBeRelative);
  auto segments = normalise_segments(path);
  if (!segments) return webhost::Err{segments.error()};
  LocalTarget target{std::move(opened).value(), std::move(segments).value()};

  // The target when it exists (links followed), else its parent folder, must lie below the root.
  auto place = open_beneath(target.root.fd.get(), target.relative(), O_PATH);
  if (place) return target;
  if (place.error() == kPathEscapesRoot) return webhost::Err{place.error()};
  auto parent = open_beneath(target.root.fd.get(), target.parent_relative(), O_PATH | O_DIRECTORY);
  if (!parent) return webhost::Err{parent.error()};
  return target;
}

}  // namespace pollux::local_files
