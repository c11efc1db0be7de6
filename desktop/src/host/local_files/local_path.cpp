#include "host/local_files/local_path.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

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

// Splits at '/' (and at '\\' too for paths from page script) onto `segments`.
std::vector<std::string> split_segments(std::string_view text, bool backslash_separates,
                                        std::vector<std::string> segments = {}) {
  const auto separates = [&](char c) { return c == '/' || (backslash_separates && c == '\\'); };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !separates(text[end])) ++end;
    const std::string_view segment = text.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.emplace_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

// The part of `place` (an absolute path, as segments) below the root; nothing outside it.
std::optional<std::vector<std::string>> segments_below(const std::string& root, std::vector<std::string> place) {
  const std::vector<std::string> root_segments = split_segments(root, false);
  if (place.size() < root_segments.size() || !std::equal(root_segments.begin(), root_segments.end(), place.begin())) {
    return std::nullopt;
  }
  place.erase(place.begin(), place.begin() + static_cast<std::ptrdiff_t>(root_segments.size()));
  return place;
}

webhost::Result<Descriptor> open_beneath(int dirfd, const std::string& relative, int flags) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd;
  do {
    fd = ::syscall(SYS_openat2, dirfd, relative.c_str(), &how, sizeof how);
  } while (fd < 0 && errno == EAGAIN);
  if (fd < 0) return webhost::fail(errno == EXDEV ? kPathEscapesRoot : os_error_text(errno));
  return Descriptor(static_cast<int>(fd));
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

// The system's final path of `path`, links resolved; nothing (with errno set) on failure.
std::optional<std::string> canonical_path(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// Where `full` really leads: its canonical form, or for a missing last segment the canonical
// form of its folder with that segment added.
std::optional<std::string> real_place(const std::string& full) {
  if (auto real = canonical_path(full)) return real;
  if (errno != ENOENT) return std::nullopt;
  const auto slash = full.rfind('/');
  if (auto folder = canonical_path(full.substr(0, slash))) return *folder + full.substr(slash);
  return std::nullopt;
}

}  // namespace

std::string LocalTarget::relative() const { return join(segments, segments.size()); }

std::string LocalTarget::parent_relative() const { return join(segments, segments.empty() ? 0 : segments.size() - 1); }

webhost::Result<void> reject_embedded_nul(const std::string& text) {
  if (text.find('\0') != std::string::npos) return webhost::fail(os_error_text(EINVAL));
  return {};
}

webhost::Result<Descriptor> open_below(const LocalRoot& root, const std::string& relative, int flags) {
  auto opened = open_beneath(root.fd.get(), relative, flags);
  if (opened || opened.error() != kPathEscapesRoot) return opened;
  // The kernel refuses every link written as an absolute path, also one that leads back below
  // the root: judge by where the path really leads, then open that place beneath the root.
  const auto place = real_place(root.path + "/" + relative);
  if (!place) return webhost::fail(kPathEscapesRoot);
  const auto below = segments_below(root.path, split_segments(*place, false));
  if (!below) return webhost::fail(kPathEscapesRoot);
  return open_beneath(root.fd.get(), join(*below, below->size()), flags);
}

webhost::Result<LocalTarget> real_target(LocalTarget target) {
  const auto place = real_place(target.root.path + "/" + target.relative());
  if (!place) return webhost::fail(os_error_text(errno));
  auto below = segments_below(target.root.path, split_segments(*place, false));
  if (!below) return webhost::fail(kPathEscapesRoot);
  target.segments = std::move(*below);
  return target;
}

webhost::Result<LocalRoot> open_local_root(const std::string& root) {
  if (auto valid = reject_embedded_nul(root); !valid) return webhost::Err{valid.error()};
  auto canonical = canonical_path(root);
  if (!canonical) return webhost::fail(os_error_text(errno));
  const int fd = ::open(canonical->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return webhost::fail(os_error_text(errno));
  return LocalRoot{std::move(*canonical), Descriptor(fd)};
}

webhost::Result<LocalTarget> resolve_local_path(const std::string& root, const std::string& path) {
  auto opened = open_local_root(root);
  if (!opened) return webhost::Err{opened.error()};
  if (auto valid = reject_embedded_nul(path); !valid) return webhost::Err{valid.error()};
  if (is_absolute(path)) return webhost::fail(kPathMustBeRelative);
  auto segments = segments_below(opened->path, split_segments(path, true, split_segments(opened->path, false)));
  if (!segments) return webhost::fail(kPathEscapesRoot);
  LocalTarget target{std::move(opened).value(), std::move(*segments)};

  // The target when it exists (links followed), else its parent folder, must lie below the root.
  auto place = open_below(target.root, target.relative(), O_PATH);
  if (place) return target;
  if (place.error() == kPathEscapesRoot) return webhost::Err{place.error()};
  auto parent = open_below(target.root, target.parent_relative(), O_PATH | O_DIRECTORY);
  if (!parent) return webhost::Err{parent.error()};
  return target;
}

}  // namespace pollux::local_files
