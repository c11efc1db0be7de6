/*
 * Turns the raw arguments of a command call into typed values, one key at a time. The constructor
 * splits the JSON object once into keys and views of raw value text; each reader then fetches its
 * member through `required` or `optional` and converts just that piece. An unusable payload does
 * not fail construction: the error surfaces when a reader asks for a key.
 */
#include "core/call_args.hpp"

#include "core/byte_array.hpp"

namespace pollux::core {
namespace {

// A byte payload counts as a successful split with no members; `byte_payload_` is what makes
// `required` refuse it.
webhost::Result<JsonObjectMembers> split_payload(const Payload& payload) {
  if (const auto* text = std::get_if<std::string>(&payload)) {
    return JsonObjectMembers::split(*text);
  }
  return JsonObjectMembers{};
}

}  // namespace

// An empty byte-member list is stored as null, so the readers have a single pointer to test.
CallArgs::CallArgs(std::string_view command, const Payload& payload, const webhost::ByteMembers* byte_members)
    : command_(command),
      byte_payload_(std::holds_alternative<std::vector<std::uint8_t>>(payload)),
      byte_members_(byte_members && !byte_members->empty() ? byte_members : nullptr),
      members_(split_payload(payload)) {}

// Only small members come here (texts, numbers, pass-through values); byte members that a
// pass-through value holds are written into it.
nlohmann::json CallArgs::parse(std::string_view raw) const {
  // Neither parse throws on bad text: it gives a discarded value, which fails the type checks of
  // the readers and ends in `invalid`.
  if (byte_members_) {
    return nlohmann::json::parse(webhost::inline_byte_members(raw, *byte_members_), nullptr, false);
  }
  return nlohmann::json::parse(raw, nullptr, /*allow_exceptions=*/false);
}

// A typical result: invalid argument `path` for command `local_read`: expected a string.
webhost::Err<std::string> CallArgs::invalid(std::string_view key, std::string_view reason) const {
  std::string text = "invalid argument `";
  text.append(key).append("` for command `").append(command_).append("`: ").append(reason);
  return webhost::fail(std::move(text));
}

webhost::Result<std::string_view> CallArgs::required(std::string_view key) const {
  // Tested before the lookup, because the empty member list of a byte payload would otherwise
  // report the key as missing.
  if (byte_payload_) {
    return invalid(key, "expected a value for key " + std::string(key) +
                            " but the call used a byte payload");
  }
  if (!members_) return invalid(key, members_.error());
  const std::string_view value = members_->find(key);
  // An empty view can only mean an absent key: even an empty JSON string still has its two quotes.
  if (value.empty()) {
    return invalid(key, "command " + command_ + " missing required key " + std::string(key));
  }
  return value;
}

webhost::Result<std::string_view> CallArgs::optional(std::string_view key) const {
  // Called for its error alone, as `required` cannot succeed under this condition.
  if (byte_payload_ || !members_) return required(key);
  const std::string_view value = members_->find(key);
  // Comparing raw text works because the member views carry no surrounding blanks.
  if (value == "null") return std::string_view{};
  return value;
}

webhost::Result<std::string> CallArgs::text(std::string_view key) const {
  auto raw = required(key);
  if (!raw) return webhost::fail(raw.error());
  auto value = parse(*raw);
  if (!value.is_string()) return invalid(key, "expected a string");
  return value.get<std::string>();
}

webhost::Result<std::vector<std::uint8_t>> CallArgs::bytes(std::string_view key) const {
  auto raw = required(key);
  if (!raw) return webhost::fail(raw.error());
  // A member sent beside the text is returned directly; only otherwise is the raw text read as an
  // array.
  if (byte_members_) {
    if (const auto* member = webhost::byte_member(*raw, *byte_members_)) return *member;
  }
  // A member that only holds byte members deeper down is no byte array either way.
  std::vector<std::uint8_t> bytes;
  if (!parse_byte_array(*raw, bytes)) {
    return invalid(key, "expected an array of integers from 0 to 255");
  }
  return bytes;
}

webhost::Result<std::optional<std::string>> CallArgs::optional_text(std::string_view key) const {
  auto raw = optional(key);
  if (!raw) return webhost::fail(raw.error());
  if (raw->empty()) return std::optional<std::string>{};
  auto value = parse(*raw);
  if (!value.is_string()) return invalid(key, "expected a string or null");
  return std::optional<std::string>(value.get<std::string>());
}

webhost::Result<std::optional<std::uint64_t>> CallArgs::optional_u64(std::string_view key) const {
  auto raw = optional(key);
  if (!raw) return webhost::fail(raw.error());
  if (raw->empty()) return std::optional<std::uint64_t>{};
  auto value = parse(*raw);
  // The JSON library stores non-negative integers as unsigned, so 5 returns here. -3 is signed and
  // 1.0 is a float, so both end in the refusal below.
  if (value.is_number_unsigned()) return std::optional<std::uint64_t>(value.get<std::uint64_t>());
  // "-0" is an integer of value zero, not a negative number.
  if (value.is_number_integer() && value.get<std::int64_t>() == 0) {
    return std::optional<std::uint64_t>(0);
  }
  return invalid(key, "expected a non-negative integer or null");
}

webhost::Result<std::optional<bool>> CallArgs::optional_bool(std::string_view key) const {
  auto raw = optional(key);
  if (!raw) return webhost::fail(raw.error());
  if (raw->empty()) return std::optional<bool>{};
  // These words have one spelling in JSON, so the raw text can be compared without a parse.
  if (*raw == "true") return std::optional<bool>(true);
  if (*raw == "false") return std::optional<bool>(false);
  return invalid(key, "expected true, false or null");
}

webhost::Result<nlohmann::json> CallArgs::any_json(std::string_view key) const {
  // Read through `required`, so an explicit null is passed on as a value and only an absent key is
  // refused.
  auto raw = required(key);
  if (!raw) return webhost::fail(raw.error());
  auto value = parse(*raw);
  if (value.is_discarded()) return invalid(key, "expected a JSON value");
  return value;
}

webhost::Result<CompletionResult> CallArgs::completion_result(std::string_view key) const {
  auto raw = required(key);
  if (!raw) return webhost::fail(raw.error());
  auto value = parse(*raw);
  // {"Ok":1} gives ok = true with the value 1; {} and {"Ok":1,"Err":2} are refused by the size
  // test.
  if (value.is_object() && value.size() == 1) {
    auto member = value.begin();
    if (member.key() == "Ok" || member.key() == "Err") {
      return CompletionResult{member.key() == "Ok", std::move(member.value())};
    }
  }
  return invalid(key, "expected an object with exactly one member, \"Ok\" or \"Err\"");
}

}  // namespace pollux::core
