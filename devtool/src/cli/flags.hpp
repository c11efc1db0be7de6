#pragma once
// Command flags: "-name" or "--name", values after "=" or as the next argument
// (booleans only after "="), parsing stops at the first positional argument.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace qm::cli {

Result<int64_t> parseInt(std::string_view s);
Result<bool> parseBool(std::string_view s);
// Nanoseconds from a duration such as 2h, 90m, 1h30m, 1.5h or 0.
Result<int64_t> parseDuration(std::string_view s);

class FlagSet {
 public:
  explicit FlagSet(std::string name) : name_(std::move(name)) {}

  void addString(const std::string& name, std::string def, std::string help);
  void addInt(const std::string& name, int64_t def, std::string help);
  void addBool(const std::string& name, bool def, std::string help);
  void addDuration(const std::string& name, int64_t def, std::string defText, std::string help);

  enum class Outcome { Ok, Help, Bad };
  // Parses the arguments; errors and the usage go to `err`. The arguments left
  // over are available from rest().
  Outcome parse(const std::vector<std::string>& args, std::ostream& err);
  // The exit status that ends the program for a non-Ok outcome.
  static int exitStatus(Outcome o) { return o == Outcome::Help ? 0 : 2; }

  const std::string& str(const std::string& name) const;
  int64_t integer(const std::string& name) const;
  bool boolean(const std::string& name) const;
  int64_t duration(const std::string& name) const;
  bool given(const std::string& name) const;
  const std::vector<std::string>& rest() const { return rest_; }
  std::string usage() const;

 private:
  enum class Type { String, Int, Bool, Duration };
  struct Flag {
    Type type;
    std::string help;
    std::string defText;
    std::string text;
    int64_t number = 0;
    bool given = false;
  };
  void add(const std::string& name, Flag f);
  Result<void> set(const std::string& name, Flag& f, const std::string& value);
  const Flag& get(const std::string& name, Type t) const;

  std::string name_;
  std::map<std::string, Flag> flags_;
  std::vector<std::string> rest_;
};

}  // namespace qm::cli
