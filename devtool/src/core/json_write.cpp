/*
 * Builds Value nodes and turns trees of them into text. write starts writeValue, which recurses
 * through arrays and objects, appends to a single shared string and passes the nesting level down
 * for the indentation. orderedMembers decides which members of an object appear and in what order,
 * while appendString escapes keys and string values alike. plain hands arrays and objects to write
 * with its default options.
 */
#include <algorithm>

#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::json {

Value Value::string(std::string s) {
  Value v;
  v.kind = Kind::String;
  v.text = std::move(s);
  return v;
}
Value Value::object() {
  Value v;
  v.kind = Kind::Object;
  return v;
}
Value Value::array() {
  Value v;
  v.kind = Kind::Array;
  return v;
}

Value& Value::set(std::string key, Value v) {
  // Searching from the end replaces the last of several equal keys, the one that wins in sorted
  // output. The returned reference lasts only until members grows again.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (it->key == key) return it->value = std::move(v);
  members.push_back(Member{std::move(key), std::move(v)});
  return members.back().value;
}

bool Value::has(std::string_view key) const {
  // Compares exactly, unlike findFold, so "User" does not count as "user".
  return std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.key == key; });
}

void appendString(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    bool valid = false;
    // Advances i past the character; the loop header has no step of its own.
    const char32_t cp = decodeUtf8(s, i, valid);
    if (!valid) {
      out += "\\ufffd";
      continue;
    }
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // JSON allows these three characters bare; escaped, they cannot act as markup if the text
      // lands in HTML, and a parser reads back the same character.
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (cp < 0x20) {
          out += "\\u00";
          out += hex[cp >> 4];
          out += hex[cp & 0xF];
        } else {
          out.append(s.substr(start, i - start));
        }
    }
  }
  out += '"';
}

namespace {

// Members in writing order: declared order, or ascending keys where the last
// of several equal keys wins (as a map decoded from the document would hold).
std::vector<const Member*> orderedMembers(const Value& v, bool sortKeys) {
  std::vector<const Member*> out;
  for (const auto& m : v.members) out.push_back(&m);
  if (!sortKeys) return out;
  // The sort must be stable: equal keys keep their document order, so the last of a run is the
  // latest one.
  std::stable_sort(out.begin(), out.end(), [](const Member* a, const Member* b) { return a->key < b->key; });
  std::vector<const Member*> unique;
  // Keeps the last of each run: b=1, a=2, b=3 sorts to a=2, b=1, b=3 and leaves a=2, b=3. The
  // result points into v, which must outlive it.
  for (size_t i = 0; i < out.size(); ++i)
    if (i + 1 == out.size() || out[i + 1]->key != out[i]->key) unique.push_back(out[i]);
  return unique;
}

void newline(std::string& out, const WriteOptions& o, int level) {
  // Compact output goes through the same calls and simply gets no break here.
  if (o.indent == 0) return;
  out += '\n';
  out.append(static_cast<size_t>(o.indent * level), ' ');
}

void writeValue(std::string& out, const Value& v, const WriteOptions& o, int level) {
  switch (v.kind) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += v.boolean ? "true" : "false"; return;
    // Taken from the double; the literal in text is not consulted.
    case Kind::Number: out += formatNumber(v.number); return;
    case Kind::String: appendString(out, v.text); return;
    case Kind::Array:
      if (v.items.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      for (size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ',';
        newline(out, o, level + 1);
        writeValue(out, v.items[i], o, level + 1);
      }
      // One level less than the items, so the bracket lines up with the line that opened it.
      newline(out, o, level);
      out += ']';
      return;
    case Kind::Object: {
      const auto members = orderedMembers(v, o.sortKeys);
      if (members.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      for (size_t i = 0; i < members.size(); ++i) {
        if (i) out += ',';
        newline(out, o, level + 1);
        appendString(out, members[i]->key);
        out += o.indent ? ": " : ":";
        writeValue(out, members[i]->value, o, level + 1);
      }
      newline(out, o, level);
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string plain(const Value* v) {
  if (!v || v->isNull()) return "";
  switch (v->kind) {
    case Kind::String: return v->text;
    case Kind::Number: return formatNumber(v->number);
    case Kind::Bool: return v->boolean ? "true" : "false";
    default: return write(*v);
  }
}

std::string write(const Value& v, WriteOptions options) {
  std::string out;
  writeValue(out, v, options, 0);
  return out;
}

}  // namespace qm::json
