/*
 * Turns N bytes into a fixed array of base64 characters, three bytes to four characters. N cannot
 * be deduced, so the caller names it, and it must not exceed the length of the view.
 */
#pragma once
// Standard base64 with padding, at compile time.
#include <array>
#include <cstddef>
#include <string_view>

namespace quillmar::config {

template <std::size_t N>
constexpr std::array<char, (N + 2) / 3 * 4> base64_encode(std::string_view bytes) {
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<char, (N + 2) / 3 * 4> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i < N; i += 3) {
    // Positions past the end read as zero bits; the '=' tests below then cover the characters that
    // hold no data. The single byte "M" (77) gives indices 19 and 16, so "TQ==".
    const auto byte = [&](std::size_t k) { return k < N ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out[o++] = alphabet[group >> 18 & 63];
    out[o++] = alphabet[group >> 12 & 63];
    out[o++] = i + 1 < N ? alphabet[group >> 6 & 63] : '=';
    out[o++] = i + 2 < N ? alphabet[group & 63] : '=';
  }
  return out;
}

}  // namespace quillmar::config
