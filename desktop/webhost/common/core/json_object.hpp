#pragma once
// Splits the text of a JSON object into its members without building a JSON tree, so a
// member holding a huge array costs one validating pass and no allocation per element.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "webhost/result.hpp"

namespace pollux::core {

class JsonObjectMembers {
 public:
  // Fails with a reason when `text` is not exactly one valid JSON object.
  static webhost::Result<JsonObjectMembers> split(std::string_view text);

  // The raw text of the member's value (no surrounding blanks); with repeated keys the last
  // one counts. Empty when absent.
  std::string_view find(std::string_view key) const;

 private:
  std::vector<std::pair<std::string, std::string_view>> members_;
};

}  // namespace pollux::core
