#pragma once
// A small JSON document model for the tool's own reading and writing rules:
// members keep document order (duplicates included) and their raw source span,
// numbers are doubles that remember their literal, and nesting depth is capped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace qm::json {

enum class Kind { Null, Bool, Number, String, Array, Object };

struct Member;

struct Value {
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value, or a number's literal
  std::vector<Value> items;
  std::vector<Member> members;
  size_t begin = 0, end = 0;  // byte span in the parsed source

  static Value string(std::string s);
  static Value object();
  static Value array();
  bool isObject() const { return kind == Kind::Object; }
  bool isString() const { return kind == Kind::String; }
  bool isNull() const { return kind == Kind::Null; }
  // Replaces the member with exactly this key, or appends one.
  Value& set(std::string key, Value v);
  // Whether a member with exactly this key exists.
  bool has(std::string_view key) const;
};

struct Member {
  std::string key;
  Value value;
};

// Deeper values (only hostile replies nest this far) do not parse; keeps recursion well inside the stack.
inline constexpr size_t kMaxDepth = 1000;

// The whole text must be one value, with only white space around it.
Result<Value> parse(std::string_view text);
// The first value of the text; what follows it is ignored. `end` gets its end offset.
Result<Value> parseFirst(std::string_view text, size_t* end = nullptr);

// The last member whose key matches regardless of ASCII letter case, or null.
const Value* findFold(const Value& object, std::string_view key);
// Record readers: an absent member or null reads as empty; another type is an error.
Result<std::string> stringField(const Value& object, std::string_view key);
Result<int64_t> intField(const Value& object, std::string_view key);
Result<std::vector<std::string>> stringListField(const Value& object, std::string_view key);
// A value read into a record must be an object or null.
Result<void> expectObject(const Value& v);

struct WriteOptions {
  bool sortKeys = true;
  int indent = 0;  // 0 = compact
};
std::string write(const Value& v, WriteOptions options = {});
void appendString(std::string& out, std::string_view s);
std::string kindName(Kind k);
// A value as a message shows it: a text unchanged, a number in its shortest
// form, true/false, nothing for null or absent, other values as compact JSON.
std::string plain(const Value* v);

}  // namespace qm::json
