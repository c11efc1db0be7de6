// brotli_decode() of whole bodies against a one-shot decode into a buffer of the exact size,
// which only a caller that already knows the size could do. Prints; asserts nothing timed.
#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/brotli_decode.hpp"

namespace {

// Script-like text of about `size` bytes. `varied` draws names and numbers at random, which
// compresses about as well as a minified bundle; otherwise the text repeats itself a lot more.
std::string script_text(size_t size, bool varied) {
  std::string text;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; text.size() < size; ++i) {
    const auto id = varied ? next() % 1000003 : static_cast<std::uint32_t>(i % 3000);
    const auto key = varied ? next() : static_cast<std::uint32_t>(i * 7919 % 100003);
    text += "export function v" + std::to_string(id) + "(p){return h('span',{key:" + std::to_string(key) +
            "},p.l" + std::to_string(key % 97) + ");}\n";
  }
  return text;
}

std::vector<std::uint8_t> compress(const std::string& text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
  size_t size = out.size();
  BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

template <class F>
double best_ms(int runs, F&& f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  bool whole = true;
  for (const auto& [size, varied] : {std::pair{size_t{20'000}, true}, std::pair{size_t{400'000}, true},
                                      std::pair{size_t{8'000'000}, true}, std::pair{size_t{40'000'000}, true},
                                      std::pair{size_t{40'000'000}, false}}) {
    const std::string text = script_text(size, varied);
    const std::vector<std::uint8_t> stream = compress(text);
    const int runs = size > 10'000'000 ? 5 : 20;
    size_t decoded = 0, exact = 0;
    const double ours = best_ms(runs, [&] { decoded = webhost::core::brotli_decode(stream)->size(); });
    const double anchor = best_ms(runs, [&] {
      std::vector<std::uint8_t> out(text.size());
      size_t out_size = out.size();
      BrotliDecoderDecompress(stream.size(), stream.data(), &out_size, out.data());
      exact = out_size;
    });
    std::printf("%9zu bytes from %8zu: brotli_decode %.3f ms, exact-size decode (anchor) %.3f ms, ratio %.2fx\n", text.size(),
                stream.size(), ours, anchor, ours / anchor);
    whole = whole && decoded == text.size() && exact == text.size();
  }
  return whole ? 0 : 1;
}
