/*
 * Splits the text of a JSON object into its top-level members without building a tree. A skipper
 * moves a cursor over each key and value, checking the grammar on the way, and the positions
 * before and after a value cut out its raw text. Keys are decoded and copied, but values are
 * views, so the input text must outlive the result. A syntax error refuses the whole text; no
 * partial member list comes back.
 */
#include "core/json_object.hpp"

#include <cctype>

#include <nlohmann/json.hpp>

namespace pollux::core {
namespace {

// Bounds the recursion, and so the stack use, of nested values. Within one member's value 512
// levels pass and the next one fails; the outer object is not counted.
constexpr int kMaxDepth = 512;

// A validating JSON reader that only moves past values and reports where they lie.
class JsonSkipper {
 public:
  explicit JsonSkipper(std::string_view text) : s_(text) {}

  std::size_t pos() const { return pos_; }
  bool at_end() const { return pos_ == s_.size(); }
  bool consume(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void skip_blank() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) {
      ++pos_;
    }
  }

  // Expects the cursor on the value's first character, blanks already skipped. After false the
  // cursor can stand in the middle of a value, so callers must give up and not go on from there.
  bool skip_value(int depth = 0) {
    if (pos_ >= s_.size()) return false;
    switch (s_[pos_]) {
      case '{': return skip_object(depth + 1);
      case '[': return skip_array(depth + 1);
      case '"': return skip_string();
      case 't': return skip_literal("true");
      case 'f': return skip_literal("false");
      case 'n': return skip_literal("null");
      // Any other character lands here and is refused unless it starts a number.
      default: return skip_number();
    }
  }

  bool skip_string() {
    if (!consume('"')) return false;
    while (pos_ < s_.size()) {
      // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
      // negative and fail the control-character test below.
      const auto c = static_cast<unsigned char>(s_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (pos_ >= s_.size()) return false;
        const char e = s_[pos_++];
        // Only the shape of an escape is checked; decoding is left to whoever reads the string.
        if (e == 'u') {
          for (int i = 0; i < 4; ++i) {
            if (pos_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[pos_++]))) {
              return false;
            }
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
    }
    return false;
  }

 private:
  bool skip_number() {
    // Tight loop: a byte array argument is tens of millions of numbers.
    const char* p = s_.data() + pos_;
    const char* const end = s_.data() + s_.size();
    const auto digits = [&] {
      const char* first = p;
      while (p != end && *p >= '0' && *p <= '9') ++p;
      return p != first;
    };
    // "-0" and "1.5e+3" pass, while "1." and ".5" fail because each digit run needs at least one
    // digit.
    if (p != end && *p == '-') ++p;
    if (p != end && *p == '0') {
      ++p;
      if (p != end && *p >= '0' && *p <= '9') return false;  // no leading zeros
    } else if (!digits()) {
      return false;
    }
    if (p != end && *p == '.') {
      ++p;
      if (!digits()) return false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end && (*p == '+' || *p == '-')) ++p;
      if (!digits()) return false;
    }
    // The local pointer is written back only for a complete number, so a failure leaves the cursor
    // at its start.
    pos_ = static_cast<std::size_t>(p - s_.data());
    return true;
  }
  bool skip_literal(std::string_view word) {
    // substr stops at the end of the text, so a cut-off "tru" simply compares unequal.
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool skip_array(int depth) {
    if (depth > kMaxDepth) return false;
    // `skip_value` has already seen the opening bracket.
    ++pos_;
    skip_blank();
    // An empty array can end only here: after a comma the loop demands a value, so "[1,]" fails.
    if (consume(']')) return true;
    while (true) {
      skip_blank();
      if (!skip_value(depth)) return false;
      if (consume(',')) continue;  // the common case: no blanks
      skip_blank();
      if (consume(']')) return true;
      if (!consume(',')) return false;
    }
  }
  bool skip_object(int depth) {
    if (depth > kMaxDepth) return false;
    ++pos_;
    skip_blank();
    if (consume('}')) return true;
    while (true) {
      skip_blank();
      if (!skip_string()) return false;
      skip_blank();
      if (!consume(':')) return false;
      skip_blank();
      if (!skip_value(depth)) return false;
      skip_blank();
      if (consume('}')) return true;
      if (!consume(',')) return false;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// Keys are short; only a key with escapes needs a real decoder.
webhost::Result<std::string> decode_key(std::string_view quoted) {
  // `skip_string` has accepted this text, so both quotes are present.
  const std::string_view inner = quoted.substr(1, quoted.size() - 2);
  if (inner.find('\\') == std::string_view::npos) return std::string(inner);
  // The parser needs the quotes to see a string. It can still refuse what the skipper let through,
  // such as an unpaired surrogate escape.
  auto parsed = nlohmann::json::parse(quoted, nullptr, false);
  if (!parsed.is_string()) return webhost::fail("invalid key");
  return parsed.get<std::string>();
}

}  // namespace

webhost::Result<JsonObjectMembers> JsonObjectMembers::split(std::string_view text) {
  const auto not_an_object = webhost::fail("the arguments are not a JSON object");
  JsonSkipper in(text);
  JsonObjectMembers result;
  in.skip_blank();
  if (!in.consume('{')) return not_an_object;
  in.skip_blank();
  if (!in.consume('}')) {
    while (true) {
      in.skip_blank();
      // In {"a": [1]} the key spans positions 1 to 4 and the value 6 to 9, end excluded, which
      // gives the key a and the raw text [1].
      const std::size_t key_start = in.pos();
      if (!in.skip_string()) return not_an_object;
      auto key = decode_key(text.substr(key_start, in.pos() - key_start));
      if (!key) return not_an_object;
      in.skip_blank();
      if (!in.consume(':')) return not_an_object;
      in.skip_blank();
      const std::size_t value_start = in.pos();
      if (!in.skip_value()) return not_an_object;
      result.members_.emplace_back(std::move(*key),
                                   text.substr(value_start, in.pos() - value_start));
      in.skip_blank();
      if (in.consume('}')) break;
      if (!in.consume(',')) return not_an_object;
    }
  }
  in.skip_blank();
  // Only blanks may follow the closing brace, so "{}x" is refused.
  if (!in.at_end()) return not_an_object;
  return result;
}

std::string_view JsonObjectMembers::find(std::string_view key) const {
  // Searching backwards lets the last of several equal keys win: {"a":1,"a":2} gives "2" for a.
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    if (it->first == key) return it->second;
  }
  return {};
}

}  // namespace pollux::core
