/*
 * Supplies the expected side of the configuration tests: it reads the build folder into memory,
 * unpacks embedded streams, and extracts and hashes scripts, with Brotli and libsodium doing the
 * decoding and hashing. For page hashes, the text cut out by the script scan goes unchanged into
 * the hash function, so not a byte may be altered on the way. Incomplete Brotli data and malformed
 * base64 throw, which fails the calling test.
 */
#include "test_support.hpp"

#include <brotli/decode.h>
#include <sodium.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace quillmar::config::testing {

namespace fs = std::filesystem;

std::map<std::string, Bytes> read_dist() {
  const fs::path root = QUILLMAR_DIST_DIR;
  std::map<std::string, Bytes> files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    // Binary mode prevents newline translation on Windows, which would change the bytes and so the
    // hashes.
    std::ifstream in(item.path(), std::ios::binary);
    // The generic form uses forward slashes on every platform, so assets/a.js under the root
    // becomes /assets/a.js.
    files.emplace("/" + item.path().lexically_relative(root).generic_string(),
                  Bytes(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

Bytes brotli_decode(std::span<const std::uint8_t> stream) {
  auto* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  Bytes out;
  std::uint8_t chunk[65536];
  const std::uint8_t* next_in = stream.data();
  std::size_t available_in = stream.size();
  BrotliDecoderResult result;
  do {
    std::uint8_t* next_out = chunk;
    std::size_t available_out = sizeof chunk;
    // The call advances the input pointer and count, so each round resumes where the last stopped
    // while the output buffer starts afresh.
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    out.insert(out.end(), chunk, next_out);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(state);
  // All input is given at once, so a request for more means a truncated stream, and leftover input
  // means extra bytes after its end.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) {
    throw std::runtime_error("not one complete Brotli stream");
  }
  return out;
}

std::string csp_hash(std::span<const std::uint8_t> bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  // The macro counts the terminating zero: 44 characters and one more for a 32-byte digest.
  char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(text) + "'";
}

namespace {

// The length does not change, so positions found in the folded text are valid in the original.
std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool has_src_attribute(const std::string& attributes) {
  // The name must follow a blank or the start, so data-src does not count.
  static const std::regex src(R"((^|\s)src\s*=)", std::regex::icase);
  return std::regex_search(attributes, src);
}

}  // namespace

// A plain scan rather than one regex over the page: script bodies may be long.
std::vector<std::string> inline_scripts(const std::string& html) {
  const std::string folded = lower(html);
  std::vector<std::string> bodies;
  for (std::size_t at = folded.find("<script"); at != std::string::npos; at = folded.find("<script", at)) {
    const char after = at + 7 < folded.size() ? folded[at + 7] : '\0';
    // This passes over longer tag names that merely begin with script.
    if (after != '>' && !std::isspace(static_cast<unsigned char>(after))) {
      at += 7;
      continue;
    }
    const std::size_t open_end = folded.find('>', at);
    const std::size_t close = folded.find("</script", open_end);
    if (open_end == std::string::npos || close == std::string::npos) break;
    if (!has_src_attribute(html.substr(at + 7, open_end - at - 7))) {
      bodies.push_back(html.substr(open_end + 1, close - open_end - 1));
    }
    // Resuming at the closing tag skips any opening tag written inside the body.
    at = close;
  }
  return bodies;
}

std::string base64_decode(const std::string& text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  // With no ignore set and no end pointer, blanks and trailing text are errors.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw std::runtime_error("not standard base64");
  }
  out.resize(length);
  return out;
}

}  // namespace quillmar::config::testing
