// Serving a large script from the asset table against a bare Brotli decode of the same stream:
// the difference is what the server adds (lookup, fallbacks, headers). Prints; asserts nothing.
#include <brotli/encode.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_server.hpp"
#include "core/brotli_decode.hpp"

namespace {

// About 7 MB of script-like text with the repetition real bundles have.
std::string large_script() {
  std::string text;
  for (int i = 0; text.size() < 7'000'000; ++i) {
    text += "function component" + std::to_string(i % 5000) + "(props){return createElement('div',{className:'c" +
            std::to_string(i * 7919 % 100003) + "'},props.children);}\n";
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
    auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  std::string script = large_script();
  std::vector<std::uint8_t> blob = compress(script);
  const webhost::AssetEntry entries[] = {{"/assets/index-bench.js", 0, blob.size(), "text/javascript"}};
  webhost::AssetTable table{blob, entries, {}, {}};
  webhost::core::AssetServer server(table, "default-src 'self'");

  size_t served = 0, decoded = 0;
  double serve_ms = best_ms(10, [&] {
    served = server.serve("pollux://localhost/assets/index-bench.js?v=1", "pollux://localhost").body.size();
  });
  double decode_ms = best_ms(10, [&] { decoded = webhost::core::brotli_decode(blob)->size(); });
  // What the scheme handler does: resolve, then expand while the engine reads 64 KiB at a time.
  size_t streamed = 0;
  double stream_ms = best_ms(10, [&] {
    auto resolved = server.resolve("pollux://localhost/assets/index-bench.js?v=1", "pollux://localhost");
    webhost::core::BrotliReader reader(resolved.stream);
    std::vector<std::uint8_t> chunk(64 * 1024);
    streamed = 0;
    while (auto n = reader.read(chunk)) {
      if (*n == 0) break;
      streamed += *n;
    }
  });
  std::printf("script: %zu bytes expanded, %zu compressed\n", script.size(), blob.size());
  std::printf("serve (lookup + decode + headers): %.2f ms for %zu bytes\n", serve_ms, served);
  std::printf("raw Brotli decode:                 %.2f ms for %zu bytes\n", decode_ms, decoded);
  std::printf("streamed in 64 KiB reads:          %.2f ms for %zu bytes\n", stream_ms, streamed);
  std::printf("serve / raw decode: %.3f   streamed / raw decode: %.3f\n", serve_ms / decode_ms, stream_ms / decode_ms);
  return served == script.size() && decoded == script.size() && streamed == script.size() ? 0 : 1;
}
