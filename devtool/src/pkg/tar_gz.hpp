#pragma once
// Packages: a gzip stream (no name, no time stamp) around ustar entries, with a
// PAX header only where ustar cannot hold a name or value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace qm::pkg {

// One regular file's entry as the tar header describes it.
struct EntryHead {
  std::string name;  // relative, "/"-separated
  uint32_t mode = 0644;
  int64_t mtime = 0;  // whole seconds
  uint64_t size = 0;
};

// The tar header block(s) for one regular file, without its data.
std::string tarHeader(const EntryHead& e);

// Receives the compressed bytes piece by piece as they are made; its error ends the archive.
using ArchiveSink = std::function<Result<void>(std::string_view)>;

// Writes the archive through its sink as entries arrive, so no more than a few buffers of it
// are ever held, however large the files.
class TarGzWriter {
 public:
  explicit TarGzWriter(ArchiveSink sink);
  ~TarGzWriter();
  TarGzWriter(const TarGzWriter&) = delete;
  TarGzWriter& operator=(const TarGzWriter&) = delete;

  // An entry whose bytes are in memory; `e.size` is taken from `data`.
  Result<void> add(EntryHead e, std::string_view data);
  // An entry of `e.size` bytes read from `fd`, named `source` in errors.
  Result<void> addFrom(const EntryHead& e, int fd, const std::string& source);
  // Ends the archive: the end blocks and the gzip trailer go out.
  Result<void> finish();

 private:
  Result<void> write(std::string_view bytes, bool last = false);
  struct Stream;
  std::unique_ptr<Stream> z_;
  ArchiveSink sink_;
};

// The data of the first entry named "app.json" (one leading "./" ignored).
// Errors: "不是 gzip 包: …" for a stream that is not gzip, "包根目录没有 app.json"
// at the end of the archive, others as the reader saw them.
Result<std::string> findAppJson(std::string_view targz);

}  // namespace qm::pkg
