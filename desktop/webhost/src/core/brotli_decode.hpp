#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct BrotliDecoderStateStruct;

namespace webhost::core {

// Expands one Brotli stream piece by piece, so a large file never sits in memory whole.
class BrotliReader {
 public:
  explicit BrotliReader(std::span<const std::uint8_t> stream);
  ~BrotliReader();
  BrotliReader(const BrotliReader&) = delete;
  BrotliReader& operator=(const BrotliReader&) = delete;

  // Bytes written into `out`: 0 once the stream has ended; nothing when it is corrupt or
  // truncated.
  std::optional<size_t> read(std::span<std::uint8_t> out);

 private:
  BrotliDecoderStateStruct* state_;
  const std::uint8_t* next_in_;
  size_t avail_in_;
  bool done_ = false;
};

// Expands one whole Brotli stream; nothing when the stream is corrupt or truncated.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream);

}  // namespace webhost::core
