// Time to serve the largest embedded script through the framework's asset server against a raw
// Brotli decode of the same stream. Usage: bench_asset_serve [rounds]
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "core/asset_server.hpp"

namespace {

// Decodes until the decoder reports something other than a full output buffer; success, a corrupt
// stream and a truncated one all end the loop, and the bytes written so far are returned. The
// floor of 65,536 bytes wins for small streams (10,000 bytes would ask for only 40,000) and keeps
// the doubling from starting at zero.
std::vector<std::uint8_t> raw_decode(std::span<const std::uint8_t> stream) {
  // Straight into the result, growing it by doubling: the least a server could do.
  std::vector<std::uint8_t> out(std::max<std::size_t>(stream.size() * 4, 1 << 16));
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  std::size_t written = 0;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    if (written == out.size()) out.resize(out.size() * 2);
    std::size_t available_out = out.size() - written;
    // Recomputed from the count on each pass, because the resize above may have moved the buffer.
    std::uint8_t* next_out = out.data() + written;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    // The decoder lowers available_out by what it wrote, so this difference is the running total,
    // not the size of the last piece.
    written = out.size() - available_out;
  }
  BrotliDecoderDestroyInstance(state);
  out.resize(written);
  return out;
}

// Divides by rounds, so the caller must pass at least 1; main clamps it.
double mean_seconds(int rounds, const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) work();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / rounds;
}

bool is_script(std::string_view path) {
  return path.ends_with(".js") || path.ends_with(".mjs");
}

}  // namespace

int main(int argc, char** argv) {
  // atoi yields 0 for text that is no number, which the clamp turns into one round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const webhost::AssetTable table = quillmar::config::embedded_assets();
  const webhost::AppConfig config = quillmar::config::generate_context(table);

  const webhost::AssetEntry* largest = nullptr;
  std::size_t largest_size = 0;
  for (const auto& entry : table.entries) {
    if (!is_script(entry.path)) continue;
    // Scripts are ranked by decoded size, not by the compressed length in the table. With the
    // strict comparison below, the first of two equal scripts wins and an empty one is never
    // chosen.
    const std::size_t size = raw_decode(table.blob.subspan(entry.offset, entry.length)).size();
    if (size > largest_size) {
      largest = &entry;
      largest_size = size;
    }
  }
  if (largest == nullptr) {
    std::fprintf(stderr, "the asset table holds no script\n");
    return 1;
  }
  const auto stream = table.blob.subspan(largest->offset, largest->length);
  const webhost::core::AssetServer server(table, config.csp);
  const std::string url = "pollux://localhost" + std::string(largest->path);

  const auto served = server.serve(url, "pollux://localhost");
  // Checked before any timing, so that both figures stand for the same output. It also runs each
  // path once outside the measured rounds.
  if (served.status != 200 || served.body != raw_decode(stream)) {
    std::fprintf(stderr, "served bytes differ from the stream's content\n");
    return 1;
  }
  const double serve = mean_seconds(rounds, [&] { (void)server.serve(url, "pollux://localhost"); });
  const double decode = mean_seconds(rounds, [&] { (void)raw_decode(stream); });
  std::printf("largest script %.*s: %zu bytes from a %zu-byte stream, %d rounds\n",
              static_cast<int>(largest->path.size()), largest->path.data(), largest_size,
              stream.size(), rounds);
  // A ratio above 1 is the server's cost on top of decoding: 6 ms against 5 ms prints 1.20.
  std::printf("serve %.3f ms | raw Brotli decode %.3f ms | serve/decode %.2f\n", serve * 1e3,
              decode * 1e3, serve / decode);
  return 0;
}
