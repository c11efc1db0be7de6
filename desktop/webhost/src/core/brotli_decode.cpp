#include "core/brotli_decode.hpp"

#include <brotli/decode.h>

#include <memory>

namespace webhost::core {

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.resize(std::max<size_t>(stream.size() * 4, 4096));
  size_t in_left = stream.size();
  const std::uint8_t* in = stream.data();
  size_t produced = 0;
  for (;;) {
    size_t out_left = out.size() - produced;
    std::uint8_t* next_out = out.data() + produced;
    auto rc = BrotliDecoderDecompressStream(state.get(), &in_left, &in, &out_left, &next_out, nullptr);
    produced = out.size() - out_left;
    if (rc == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (rc == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    return std::nullopt;  // error, or input ended before the stream did
  }
  out.resize(produced);
  return out;
}

}  // namespace webhost::core
