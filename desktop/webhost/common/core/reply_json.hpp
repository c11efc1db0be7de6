#pragma once
// Turns command results into answers. Records are written with their fields in declared order
// (declare them with POLLUX_JSON_RECORD); pass-through nlohmann::json values keep sorted keys.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/byte_array.hpp"
#include "core/json_text.hpp"
#include "webhost/invocation.hpp"

// Declares how a record of the program's own is written: its fields, in this order, under
// their own names. Use it at namespace scope beside the record.
#define POLLUX_JSON_RECORD(Type, ...)                                                     \
  inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))              \
  }

// Optional fields of records are written as their value or null.
namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
  template <class Json>
  static void to_json(Json& json, const std::optional<T>& value) {
    if (value) {
      json = *value;
    } else {
      json = nullptr;
    }
  }
};
}  // namespace nlohmann

namespace pollux::core {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

using Bytes = std::vector<std::uint8_t>;

// One JSON value as compact text.
template <class T>
std::string to_json_text(const T& value) {
  constexpr auto kReplaceInvalid = nlohmann::json::error_handler_t::replace;
  if constexpr (std::is_same_v<T, std::string>) {
    return json_string(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, Bytes>) {
    return byte_array_json(value);
  } else if constexpr (is_optional<T>::value) {
    return value ? to_json_text(*value) : "null";
  } else if constexpr (std::is_same_v<T, nlohmann::json> ||
                       std::is_same_v<T, nlohmann::ordered_json>) {
    return value.dump(-1, ' ', false, kReplaceInvalid);
  } else {
    return nlohmann::ordered_json(value).dump(-1, ' ', false, kReplaceInvalid);
  }
}

// Answers a successful call. Bytes travel in the framework's byte form.
template <class T>
void resolve(webhost::Reply& reply, T&& value) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, Bytes>) {
    reply.resolve_bytes(std::forward<T>(value));
  } else {
    reply.resolve_json(to_json_text(value));
  }
}

inline void resolve_null(webhost::Reply& reply) { reply.resolve_json("null"); }

// Rejects a call: a text error becomes a JSON string, any other error value its JSON form.
template <class E>
void reject(webhost::Reply& reply, const E& error) {
  reply.reject_json(to_json_text(error));
}

}  // namespace pollux::core
