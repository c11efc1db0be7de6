/*
 * Parses command-line flags in the style of Go's flag package and keeps their values in one map by
 * name. A caller defines flags with the add methods, runs parse, then reads values through the
 * typed getters, which give the default for a flag that was not set. Numbers, booleans and
 * durations share the `number` field and strings use `text`. Mistakes by the user come back as
 * results, while mistakes in the calling code, such as a wrong name or type in a getter, throw
 * std::logic_error.
 */
#include "cli/flags.hpp"

#include <limits>
#include <stdexcept>

namespace qm::cli {
namespace {

// 99 is above the largest base in use, 16, so a non-digit fails the same `d >= base` test as a
// digit too big for the base.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

// The prefix picks the base: `0x1f` is 31, `0b101` is 5, and `0o17` and `017` are both 15. A lone
// `0` stays decimal, and `0x` with nothing after it is a parse error.
Result<int64_t> parseInt(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() >= 2 && s[0] == '0') {
    const char p = static_cast<char>(s[1] | 0x20);
    if (p == 'x') base = 16, s.remove_prefix(2);
    else if (p == 'o') base = 8, s.remove_prefix(2);
    else if (p == 'b') base = 2, s.remove_prefix(2);
    else base = 8, s.remove_prefix(1);
  }
  if (s.empty()) return fail("parse error");
  // A negative number may reach 2^63, one more than a positive one, which makes the lowest int64_t
  // value readable.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t v = 0;
  for (char c : s) {
    const int d = digitValue(c);
    if (d >= base) return fail("parse error");
    // Tested before multiplying so that v can't wrap. For a positive decimal, v =
    // 922337203685477580 still takes a last digit of 7 but not 8.
    if (v > (limit - d) / base) return fail("value out of range");
    v = v * base + d;
  }
  return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

Result<bool> parseBool(std::string_view s) {
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") return true;
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False") return false;
  return fail("parse error");
}

// The result is in nanoseconds and the parts add up: `1h30m` and `1.5h` both give 5400000000000. A
// number needs a unit, except for a lone `0`.
Result<int64_t> parseDuration(std::string_view s) {
  const std::string orig(s);
  const Error invalid = fail("invalid duration " + orig);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s == "0") return int64_t{0};
  if (s.empty()) return invalid;
  // Unsigned totals may reach 2^63 so that a leading `-` can give the lowest int64_t; a positive
  // total of 2^63 is refused at the end.
  constexpr uint64_t kMax = uint64_t{1} << 63;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  uint64_t total = 0;
  while (!s.empty()) {
    if (!(s[0] == '.' || isDigit(s[0]))) return invalid;
    uint64_t whole = 0;
    size_t i = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
      if (whole > kMax / 10) return invalid;
      whole = whole * 10 + static_cast<uint64_t>(s[i] - '0');
      if (whole > kMax) return invalid;
    }
    const bool hasWhole = i > 0;
    s.remove_prefix(i);
    uint64_t fraction = 0;
    double scale = 1;
    bool hasFraction = false;
    if (!s.empty() && s[0] == '.') {
      s.remove_prefix(1);
      bool overflow = false;
      for (i = 0; i < s.size() && isDigit(s[i]); ++i) {
        if (overflow) continue;
        if (fraction > (kMax - 1) / 10) {
          overflow = true;  // later digits no longer matter
          continue;
        }
        fraction = fraction * 10 + static_cast<uint64_t>(s[i] - '0');
        scale *= 10;
      }
      hasFraction = i > 0;
      s.remove_prefix(i);
    }
    if (!hasWhole && !hasFraction) return invalid;
    for (i = 0; i < s.size() && s[i] != '.' && !isDigit(s[i]); ++i) {
    }
    if (i == 0) return fail("missing unit in duration " + orig);
    const std::string_view unitName = s.substr(0, i);
    s.remove_prefix(i);
    uint64_t unit = 0;
    if (unitName == "ns") unit = 1;
    else if (unitName == "us" || unitName == "\xC2\xB5s" || unitName == "\xCE\xBCs") unit = 1000;
    else if (unitName == "ms") unit = 1000000;
    else if (unitName == "s") unit = 1000000000;
    else if (unitName == "m") unit = 60ull * 1000000000;
    else if (unitName == "h") unit = 3600ull * 1000000000;
    else return fail("unknown unit " + std::string(unitName) + " in duration " + orig);
    if (whole > kMax / unit) return invalid;
    whole *= unit;
    if (fraction > 0) {
      // For `1.5s`, fraction is 5 and scale is 10, so 5 * (1000000000 / 10) adds 500000000.
      whole += static_cast<uint64_t>(static_cast<double>(fraction) * (static_cast<double>(unit) / scale));
      if (whole > kMax) return invalid;
    }
    total += whole;
    if (total > kMax) return invalid;
  }
  if (negative) return static_cast<int64_t>(0 - total);
  if (total > kMax - 1) return invalid;
  return static_cast<int64_t>(total);
}

void FlagSet::add(const std::string& name, Flag f) {
  if (!flags_.emplace(name, std::move(f)).second) throw std::logic_error("flag defined twice: " + name);
}

// The default is quoted for the usage text; an empty one leaves defText empty, which hides the
// `(default ...)` part.
void FlagSet::addString(const std::string& name, std::string def, std::string help) {
  Flag f{Type::String, std::move(help), def.empty() ? "" : "\"" + def + "\"", def};
  add(name, std::move(f));
}

void FlagSet::addInt(const std::string& name, int64_t def, std::string help) {
  Flag f{Type::Int, std::move(help), def ? std::to_string(def) : "", ""};
  f.number = def;
  add(name, std::move(f));
}

void FlagSet::addBool(const std::string& name, bool def, std::string help) {
  Flag f{Type::Bool, std::move(help), def ? "true" : "", ""};
  f.number = def;
  add(name, std::move(f));
}

void FlagSet::addDuration(const std::string& name, int64_t def, std::string defText, std::string help) {
  Flag f{Type::Duration, std::move(help), def ? std::move(defText) : "", ""};
  f.number = def;
  add(name, std::move(f));
}

// The flag changes after a successful conversion, so a bad value leaves it as it was. A duration
// error is reported as plain `parse error`, without the detail from parseDuration.
Result<void> FlagSet::set(const std::string& name, Flag& f, const std::string& value) {
  Result<int64_t> n = int64_t{0};
  switch (f.type) {
    case Type::String:
      f.text = value;
      return {};
    case Type::Int:
      n = parseInt(value);
      break;
    case Type::Duration:
      n = parseDuration(value);
      if (!n) return fail("invalid value \"" + value + "\" for flag -" + name + ": parse error");
      break;
    case Type::Bool: {
      auto b = parseBool(value);
      if (!b) return fail("invalid boolean value \"" + value + "\" for -" + name + ": " + b.error());
      n = int64_t{*b};
      break;
    }
  }
  if (!n) return fail("invalid value \"" + value + "\" for flag -" + name + ": " + n.error());
  f.number = *n;
  return {};
}

// Flags end after `--` or at the first argument that is not one, a lone `-` included, and what
// follows goes to rest_. On Bad or Help rest_ is untouched, but flags set earlier in the list keep
// their new values. A repeated flag takes its last value.
FlagSet::Outcome FlagSet::parse(const std::vector<std::string>& args, std::ostream& err) {
  auto bad = [&](const std::string& message) {
    err << message << "\n" << usage();
    return Outcome::Bad;
  };
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') break;
    size_t dashes = 1;
    if (arg[1] == '-') {
      dashes = 2;
      if (arg.size() == 2) {  // "--" ends the flags
        ++i;
        break;
      }
    }
    std::string name = arg.substr(dashes);
    if (name.empty() || name[0] == '-' || name[0] == '=') return bad("bad flag syntax: " + arg);
    std::optional<std::string> value;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    auto it = flags_.find(name);
    if (it == flags_.end()) {
      // Reached when no flag of that name is defined, so a command can define its own `h` or
      // `help`.
      if (name == "h" || name == "help") {
        err << usage();
        return Outcome::Help;
      }
      return bad("flag provided but not defined: -" + name);
    }
    Flag& f = it->second;
    if (!value) {
      // A bool doesn't take the next argument: `-v false` sets v to true and leaves `false` as the
      // first of the rest. Writing `-v=false` turns it off.
      if (f.type == Type::Bool) {
        value = "true";
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return bad("flag needs an argument: -" + name);
      }
    }
    if (auto r = set(name, f, *value); !r) return bad(r.error());
    f.given = true;
  }
  rest_.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return Outcome::Ok;
}

const FlagSet::Flag& FlagSet::get(const std::string& name, Type t) const {
  auto it = flags_.find(name);
  if (it == flags_.end() || it->second.type != t) throw std::logic_error("no such flag: " + name);
  return it->second;
}

const std::string& FlagSet::str(const std::string& name) const { return get(name, Type::String).text; }
int64_t FlagSet::integer(const std::string& name) const { return get(name, Type::Int).number; }
bool FlagSet::boolean(const std::string& name) const { return get(name, Type::Bool).number != 0; }
int64_t FlagSet::duration(const std::string& name) const { return get(name, Type::Duration).number; }

// Tells an explicit value from a default even when both are equal; an unknown name gives false
// instead of throwing.
bool FlagSet::given(const std::string& name) const {
  auto it = flags_.find(name);
  return it != flags_.end() && it->second.given;
}

std::string FlagSet::usage() const {
  std::string out = "Usage of " + name_ + ":\n";
  for (const auto& [name, f] : flags_) {
    out += "  -" + name;
    switch (f.type) {
      case Type::String: out += " string"; break;
      case Type::Int: out += " int"; break;
      case Type::Duration: out += " duration"; break;
      case Type::Bool: break;
    }
    out += "\n    \t" + f.help;
    if (!f.defText.empty()) out += " (default " + f.defText + ")";
    out += "\n";
  }
  return out;
}

}  // namespace qm::cli
