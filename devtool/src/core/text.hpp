#pragma once
// UTF-8 text helpers shared by every command: trimming, quoting, number forms.
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// Decodes one code point at s[i]; returns it and advances i. Invalid bytes give
// U+FFFD and advance by one, with `valid` set to false.
char32_t decodeUtf8(std::string_view s, size_t& i, bool& valid);
void appendUtf8(std::string& out, char32_t cp);

bool isUnicodeSpace(char32_t cp);
// Removes Unicode white space at both ends.
std::string trim(std::string_view s);
bool isBlank(std::string_view s);

// Double-quoted text with backslash escapes for quotes, backslashes and
// characters that are not printable (invalid bytes as \xNN).
std::string quote(std::string_view s);

// Shortest decimal form that reads back as the same double; exponent form only
// below 1e-6 and from 1e21 up (1e-7, 1e+21).
std::string formatNumber(double v);

std::string lowerHex(const unsigned char* bytes, size_t n);
bool startsWith(std::string_view s, std::string_view prefix);
bool contains(std::string_view s, std::string_view part);

}  // namespace qm
