#pragma once
// Reads the named arguments of one command call in their argument forms. Every failure is a
// text naming the key and the command.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json_object.hpp"
#include "webhost/byte_members.hpp"
#include "webhost/result.hpp"

namespace pollux::core {

// A result-shaped argument: {"Ok": v} or {"Err": v}.
struct CompletionResult {
  bool ok = true;
  nlohmann::json value;
};

using Payload = std::variant<std::string, std::vector<std::uint8_t>>;

class CallArgs {
 public:
  // `payload` and `byte_members` must outlive this object; the members point into them. Byte
  // members (sent beside the JSON text) read exactly as if they stood in the text as arrays.
  CallArgs(std::string_view command, const Payload& payload, const webhost::ByteMembers* byte_members = nullptr);

  webhost::Result<std::string> text(std::string_view key) const;
  webhost::Result<std::vector<std::uint8_t>> bytes(std::string_view key) const;
  webhost::Result<std::optional<std::string>> optional_text(std::string_view key) const;
  webhost::Result<std::optional<std::uint64_t>> optional_u64(std::string_view key) const;
  webhost::Result<std::optional<bool>> optional_bool(std::string_view key) const;
  webhost::Result<nlohmann::json> any_json(std::string_view key) const;
  webhost::Result<CompletionResult> completion_result(std::string_view key) const;

  std::string_view command() const { return command_; }

 private:
  // The member's raw value text, or the refusal for an absent member or unusable payload.
  webhost::Result<std::string_view> required(std::string_view key) const;
  // Like `required`, but an absent member or null gives an empty view.
  webhost::Result<std::string_view> optional(std::string_view key) const;
  webhost::Err<std::string> invalid(std::string_view key, std::string_view reason) const;
  // A member's JSON value with any byte member in it written back as an array.
  nlohmann::json parse(std::string_view raw) const;

  std::string command_;
  bool byte_payload_ = false;
  const webhost::ByteMembers* byte_members_;
  webhost::Result<JsonObjectMembers> members_;
};

}  // namespace pollux::core
