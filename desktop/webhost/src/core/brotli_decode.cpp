#include "core/brotli_decode.hpp"

#include <brotli/decode.h>

namespace webhost::core {

BrotliReader::BrotliReader(std::span<const std::uint8_t> stream)
    : state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)),
      next_in_(stream.data()),
      avail_in_(stream.size()) {}

BrotliReader::~BrotliReader() {
  if (state_) BrotliDecoderDestroyInstance(state_);
}

std::optional<size_t> BrotliReader::read(std::span<std::uint8_t> out) {
  if (!state_) return std::nullopt;
  if (done_ || out.empty()) return 0;
  size_t avail_out = out.size();
  std::uint8_t* next_out = out.data();
  auto rc = BrotliDecoderDecompressStream(state_, &avail_in_, &next_in_, &avail_out, &next_out, nullptr);
  size_t produced = out.size() - avail_out;
  switch (rc) {
    case BROTLI_DECODER_RESULT_SUCCESS:
      done_ = true;
      return produced;
    case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
      return produced;
    default:
      return std::nullopt;  // an error, or the input ended before the stream did
  }
}

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream) {
  BrotliReader reader(stream);
  std::vector<std::uint8_t> out;
  constexpr size_t kChunk = 256 * 1024;
  for (;;) {
    size_t start = out.size();
    out.resize(start + kChunk);
    auto n = reader.read(std::span(out).subspan(start));
    if (!n) return std::nullopt;
    out.resize(start + *n);
    if (*n == 0) return out;
  }
}

}  // namespace webhost::core
