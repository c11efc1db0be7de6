#pragma once
// Read and write access to one folder tree below a root that page script names on every call.
// No operation reaches a place outside the root, also not through ".." or links.
#include <cstdint>
#include <string>
#include <vector>

#include "core/reply_json.hpp"
#include "webhost/result.hpp"

namespace pollux::local_files {

struct LocalScanEntry {
  std::string path;  // relative to the root, segments joined by '/'
  bool is_dir = false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // whole milliseconds since 1970; 0 before 1970
};
POLLUX_JSON_RECORD(LocalScanEntry, path, is_dir, size, mtime)
// The same text as the record above, written directly: a scan answers with many thousands.
void append_json(std::string& out, const LocalScanEntry& entry);

// Creates the root when missing and lists everything below it, sorted by the bytes of `path`;
// the top-level ".git" is left out and links are listed but never walked.
webhost::Result<std::vector<LocalScanEntry>> local_scan(const std::string& root);
webhost::Result<std::vector<std::uint8_t>> local_read(const std::string& root, const std::string& path);
// Replaces the file as a whole: the new content is written beside it and renamed over it.
webhost::Result<void> local_write(const std::string& root, const std::string& path,
                                  const std::vector<std::uint8_t>& data);
webhost::Result<void> local_mkdir(const std::string& root, const std::string& path);
webhost::Result<void> local_delete(const std::string& root, const std::string& path);

}  // namespace pollux::local_files
