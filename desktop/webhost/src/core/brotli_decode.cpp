#include "core/brotli_decode.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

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

namespace {

// Room for the whole body as far as the stream so far tells: the expansion of the input read
// until now, applied to all of it, with a little to spare; at least half again what there is.
size_t grown_capacity(const std::vector<std::uint8_t>& out, size_t adding, size_t stream_size, size_t unread) {
  const size_t needed = out.size() + adding;
  const size_t read = stream_size - unread;
  const double expected = read == 0 ? 0.0 : static_cast<double>(needed) * static_cast<double>(stream_size) / static_cast<double>(read);
  return std::max({needed, static_cast<size_t>(expected * 1.125), out.capacity() + out.capacity() / 2});
}

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  const std::uint8_t* next_in = stream.data();
  size_t avail_in = stream.size();
  std::vector<std::uint8_t> out;
  // Scripts and styles expand about four to eight times. Room that stays unused costs little:
  // large blocks come straight from the system and their untouched pages are never backed.
  out.reserve(stream.size() * 8);
  for (;;) {
    // No output room of our own: the decoder keeps what it expanded, and each piece it hands
    // over is appended once, so the body grows geometrically and is never zero-filled first.
    size_t avail_out = 0;
    const auto rc = BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, nullptr, nullptr);
    while (BrotliDecoderHasMoreOutput(state.get())) {
      size_t size = 0;
      const std::uint8_t* piece = BrotliDecoderTakeOutput(state.get(), &size);
      if (out.size() + size > out.capacity()) out.reserve(grown_capacity(out, size, stream.size(), avail_in));
      out.insert(out.end(), piece, piece + size);
    }
    if (rc == BROTLI_DECODER_RESULT_SUCCESS) return out;
    if (rc != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;  // corrupt, or cut short
  }
}

}  // namespace webhost::core
