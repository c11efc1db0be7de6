/*
 * Parses JSON text into Value trees by recursive descent and reads typed fields out of them. One
 * Parser holds a view of the text and a position that its methods advance; value picks a branch by
 * the first byte, and arrays and objects call back into it one level deeper. The first error ends
 * the parse and is passed up unchanged. The field readers look a member up with findFold and then
 * check its kind, so they work on a finished tree and never touch the parser.
 */
#include <charconv>
#include <cstdlib>

#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::json {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // Each branch leaves pos_ just past what it consumed, so the recorded span excludes surrounding
  // white space: for "  12 " begin is 2 and end is 4.
  Result<Value> value(size_t depth) {
    skipSpace();
    // The top value has depth 0, so a value at depth 1000 still parses and one at 1001 fails. The
    // check comes before any descent, which bounds the recursion.
    if (depth > kMaxDepth) return fail("json: nesting too deep");
    if (pos_ >= s_.size()) return fail("json: unexpected end of input");
    const size_t start = pos_;
    // Only a placeholder to give r a value; each case of the switch overwrites it.
    Result<Value> r = fail("");
    switch (s_[pos_]) {
      case '{': r = object(depth); break;
      case '[': r = array(depth); break;
      case '"': r = stringValue(); break;
      case 't': r = literal("true", Kind::Bool, true); break;
      case 'f': r = literal("false", Kind::Bool, false); break;
      case 'n': r = literal("null", Kind::Null, false); break;
      default: r = numberValue(); break;
    }
    if (r) {
      r->begin = start;
      r->end = pos_;
    }
    return r;
  }

  void skipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }
  size_t pos() const { return pos_; }

 private:
  // The offset is where pos_ stands at the failure, in bytes from zero, so call this before moving
  // pos_ further.
  Error syntax(const char* what) {
    return fail(std::string("json: ") + what + " at offset " + std::to_string(pos_));
  }

  // Compares just the word's own length. For "trueX" it accepts "true" and leaves the X to the
  // caller, where parse rejects it as trailing text.
  Result<Value> literal(std::string_view word, Kind kind, bool b) {
    if (s_.substr(pos_, word.size()) != word) return syntax("invalid literal");
    pos_ += word.size();
    Value v;
    v.kind = kind;
    v.boolean = b;
    return v;
  }

  // Scans the JSON number grammar by hand before converting, because from_chars alone would accept
  // forms such as "01" or "1.". It is also the default branch of value, so an unknown first byte
  // ends here as "invalid character".
  Result<Value> numberValue() {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t from = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      return pos_ > from;
    };
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    // A leading zero is the whole integer part: "012" is read as 0, and the caller then stumbles
    // on the remaining "12".
    if (pos_ < s_.size() && s_[pos_] == '0') {
      ++pos_;
    } else if (!digits()) {
      return syntax("invalid character");
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digits()) return syntax("invalid number");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digits()) return syntax("invalid number");
    }
    Value v;
    v.kind = Kind::Number;
    // The literal is kept beside the double because a double cannot hold every int64; intField
    // reads the literal, so 9007199254740993 stays exact.
    v.text = std::string(s_.substr(start, pos_ - start));
    auto r = std::from_chars(v.text.data(), v.text.data() + v.text.size(), v.number);
    // The syntax is already known to be good, so what fails here is magnitude, as with 1e999.
    if (r.ec != std::errc()) return fail("json: number " + v.text + " out of range");
    return v;
  }

  Result<uint32_t> hex4() {
    if (pos_ + 4 > s_.size()) return syntax("invalid escape");
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[pos_++];
      // Each digit shifts the earlier ones up four bits: "00e9" goes 0, 0, 0xE, 0xE9.
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else return syntax("invalid escape");
    }
    return v;
  }

  // Expects pos_ on the opening quote and leaves it after the closing one. Serves both object keys
  // and string values.
  Result<std::string> rawString() {
    ++pos_;  // opening quote
    std::string out;
    while (true) {
      if (pos_ >= s_.size()) return syntax("unterminated string");
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c < 0x20) return syntax("control character in string");
      if (c == '\\') {
        if (++pos_ >= s_.size()) return syntax("unterminated string");
        const char e = s_[pos_++];
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            auto hi = hex4();
            if (!hi) return Error{hi.error()};
            char32_t cp = *hi;
            if (cp >= 0xD800 && cp <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
              const size_t save = pos_;
              pos_ += 2;
              auto lo = hex4();
              if (!lo) return Error{lo.error()};
              if (*lo >= 0xDC00 && *lo <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*lo - 0xDC00);
              } else {
                pos_ = save;  // lone high surrogate; the next escape stands alone
              }
            }
            // A surrogate left without its partner has no UTF-8 form, so it becomes U+FFFD instead
            // of failing the parse.
            if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
            appendUtf8(out, cp);
            break;
          }
          default:
            return syntax("invalid escape");
        }
        continue;
      }
      bool valid = false;
      const size_t start = pos_;
      // Moves pos_ past the character, so the bytes from start to pos_ can be copied as they
      // stand.
      const char32_t cp = decodeUtf8(s_, pos_, valid);
      if (valid) {
        out.append(s_.substr(start, pos_ - start));
      } else {
        appendUtf8(out, cp);  // invalid bytes read as U+FFFD
      }
    }
  }

  Result<Value> stringValue() {
    auto s = rawString();
    if (!s) return Error{s.error()};
    return Value::string(std::move(*s));
  }

  Result<Value> array(size_t depth) {
    ++pos_;
    Value v = Value::array();
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return v;
    }
    while (true) {
      // After a comma a value is required: in "[1,]" the closing bracket reaches value and fails
      // as an invalid character.
      auto item = value(depth + 1);
      if (!item) return item;
      v.items.push_back(std::move(*item));
      skipSpace();
      if (pos_ >= s_.size()) return syntax("unexpected end of input");
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == ']') {
        ++pos_;
        return v;
      }
      return syntax("invalid character after array element");
    }
  }

  Result<Value> object(size_t depth) {
    ++pos_;
    Value v = Value::object();
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return v;
    }
    while (true) {
      skipSpace();
      // This also rejects a trailing comma: after {"a":1, a closing brace is not a quote.
      if (pos_ >= s_.size() || s_[pos_] != '"') return syntax("expected object key");
      auto key = rawString();
      if (!key) return Error{key.error()};
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return syntax("expected colon");
      ++pos_;
      auto item = value(depth + 1);
      if (!item) return item;
      // Equal keys are all kept in order; which one counts is decided by the lookup.
      v.members.push_back(Member{std::move(*key), std::move(*item)});
      skipSpace();
      if (pos_ >= s_.size()) return syntax("unexpected end of input");
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == '}') {
        ++pos_;
        return v;
      }
      return syntax("invalid character after object member");
    }
  }

  // Only a view: the text must outlive the Parser. The values built from it own their strings.
  std::string_view s_;
  size_t pos_ = 0;
};

// Folds A to Z only; other bytes, including those of non-ASCII letters, must match exactly.
bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Error typeError(const Value& v, std::string_view key, const char* want) {
  return fail("json: cannot unmarshal " + kindName(v.kind) + " into field " + std::string(key) + " of type " +
              want);
}

}  // namespace

Result<Value> parseFirst(std::string_view text, size_t* end) {
  Parser p(text);
  auto v = p.value(0);
  // Set on success only, and to the offset right after the value, before any white space that
  // follows.
  if (v && end) *end = p.pos();
  return v;
}

Result<Value> parse(std::string_view text) {
  Parser p(text);
  auto v = p.value(0);
  if (!v) return v;
  p.skipSpace();
  if (p.pos() != text.size()) return fail("json: invalid character after top-level value");
  return v;
}

// With {"user":"a","USER":"b"} a lookup of "user" gives "b". The pointer refers into object and is
// good only while its members stay unchanged. A value that is not an object has no members and
// gives null.
const Value* findFold(const Value& object, std::string_view key) {
  const Value* found = nullptr;
  for (const auto& m : object.members)
    if (equalFold(m.key, key)) found = &m.value;
  return found;
}

Result<std::string> stringField(const Value& object, std::string_view key) {
  const Value* v = findFold(object, key);
  if (!v || v->isNull()) return std::string();
  if (!v->isString()) return typeError(*v, key, "string");
  return v->text;
}

Result<int64_t> intField(const Value& object, std::string_view key) {
  const Value* v = findFold(object, key);
  if (!v || v->isNull()) return int64_t{0};
  if (v->kind != Kind::Number) return typeError(*v, key, "int64");
  int64_t n = 0;
  auto r = std::from_chars(v->text.data(), v->text.data() + v->text.size(), n);
  // Both checks matter: from_chars stops at the first byte it cannot use, so "1.5" and "1e3"
  // convert to 1 without an error code but leave text over, and are refused.
  if (r.ec != std::errc() || r.ptr != v->text.data() + v->text.size())
    return fail("json: cannot unmarshal number " + v->text + " into field " + std::string(key) + " of type int64");
  return n;
}

Result<std::vector<std::string>> stringListField(const Value& object, std::string_view key) {
  const Value* v = findFold(object, key);
  std::vector<std::string> out;
  if (!v || v->isNull()) return out;
  if (v->kind != Kind::Array) return typeError(*v, key, "[]string");
  for (const auto& item : v->items) {
    if (item.isNull()) {
      // A null element becomes an empty string, so later items keep their index.
      out.emplace_back();
      continue;
    }
    if (!item.isString()) return typeError(item, key, "string");
    out.push_back(item.text);
  }
  return out;
}

Result<void> expectObject(const Value& v) {
  // Null passes because it has no members, so the field readers then see every field as absent.
  if (v.isObject() || v.isNull()) return {};
  return fail("json: cannot unmarshal " + kindName(v.kind) + " into an object");
}

std::string kindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  // Reached only when k holds none of the named kinds.
  return "value";
}

}  // namespace qm::json
