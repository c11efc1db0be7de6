/*
 * Lists a folder tree as flat records and writes such a record as JSON. local_scan creates and
 * opens the root, lets walk_tree pass each entry to a visitor that turns it into a record, and
 * sorts at the end because the walk follows directory order.
 */
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <concepts>
#include <iterator>
#include <filesystem>
#include <system_error>

#include "core/json_text.hpp"
#include "core/os_error/os_error.hpp"
#include "host/local_files/local_files.hpp"
#include "host/local_files/local_path.hpp"
#include "host/local_files/tree_walk.hpp"

namespace pollux::local_files {
namespace {

std::int64_t milliseconds_since_1970(const struct timespec& time) {
  if (time.tv_sec < 0) return 0;
  // 12 s and 345678901 ns give 12345; the rest of the millisecond is dropped.
  return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

LocalScanEntry scan_entry(const TreeEntry& entry) {
  std::string path = lossy_utf8(entry.relative);
  std::replace(path.begin(), path.end(), '\\', '/');
  const bool is_dir = S_ISDIR(entry.status.st_mode);
  // Folders and links report no size of their own.
  const std::uint64_t size = S_ISREG(entry.status.st_mode) ? static_cast<std::uint64_t>(entry.status.st_size) : 0;
  return {std::move(path), is_dir, size, milliseconds_since_1970(entry.status.st_mtim)};
}

void append_number(std::string& out, std::integral auto value) {
  // A 64-bit value needs at most 20 characters, sign included, so to_chars cannot run out of room.
  char digits[24];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, written.ptr);
}

}  // namespace

void append_json(std::string& out, const LocalScanEntry& entry) {
  out += "{\"path\":";
  core::append_json_string(out, entry.path);
  out += entry.is_dir ? ",\"is_dir\":true,\"size\":" : ",\"is_dir\":false,\"size\":";
  append_number(out, entry.size);
  out += ",\"mtime\":";
  append_number(out, entry.mtime);
  out += '}';
}

webhost::Result<std::vector<LocalScanEntry>> local_scan(const std::string& root) {
  // Checked before anything is created, since the system would cut the path at the NUL and make a
  // different folder.
  if (auto valid = reject_embedded_nul(root); !valid) return webhost::Err{valid.error()};
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) return webhost::fail(os_error_text(error.value()));
  auto opened = open_local_root(root);
  if (!opened) return webhost::Err{opened.error()};

  std::vector<LocalScanEntry> entries;
  const TreeVisitor visitor{[&](const TreeEntry& entry) -> webhost::Result<bool> {
    // Only the top-level entry has this relative path; "a/.git" is listed and walked.
    if (entry.relative == ".git") return false;
    entries.push_back(scan_entry(entry));
    // True for links and files as well: walk_tree itself goes into real folders only.
    return true;
  }};
  if (auto walked = walk_tree(opened->fd.get(), visitor); !walked) return webhost::Err{walked.error()};
  // lossy_utf8 can make two different names equal; a stable sort keeps those in walk order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LocalScanEntry& a, const LocalScanEntry& b) { return a.path < b.path; });
  return entries;
}

}  // namespace pollux::local_files
