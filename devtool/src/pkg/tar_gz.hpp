#pragma once
// Packages: a gzip stream (no name, no time stamp) around ustar entries, with a
// PAX header only where ustar cannot hold a name or value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace qm::pkg {

struct FileEntry {
  std::string name;  // relative, "/"-separated
  uint32_t mode = 0644;
  int64_t mtime = 0;  // whole seconds
  std::string_view data;
};

// The tar header block(s) for one regular file, without its data.
std::string tarHeader(const FileEntry& e);

class TarGzWriter {
 public:
  TarGzWriter();
  ~TarGzWriter();
  TarGzWriter(const TarGzWriter&) = delete;
  TarGzWriter& operator=(const TarGzWriter&) = delete;

  void add(const FileEntry& e);
  // Ends the archive and returns the compressed bytes.
  std::string finish();

 private:
  void write(std::string_view bytes, bool last = false);
  struct Stream;
  std::unique_ptr<Stream> z_;
  std::string out_;
};

// The data of the first entry named "app.json" (one leading "./" ignored).
// Errors: "不是 gzip 包: …" for a stream that is not gzip, "包根目录没有 app.json"
// at the end of the archive, others as the reader saw them.
Result<std::string> findAppJson(std::string_view targz);

}  // namespace qm::pkg
