#pragma once
// Reading a plug-in call's arguments and answering it.
#include <cstdint>
#include <string>

#include "core/call_args.hpp"
#include "core/reply_json.hpp"
#include "webhost/app.hpp"
#include "webhost/invocation.hpp"
#include "webhost/resources.hpp"
#include "webhost/result.hpp"

namespace webhost::plugins {

inline pollux::core::CallArgs args_of(const Invocation& call) { return {call.command, call.payload}; }

// Answers with a command's result: a value in its reply form, null for void, or the error text.
template <class T>
void answer(Reply& reply, Result<T> result) {
  if (!result) {
    pollux::core::reject(reply, result.error());
  } else if constexpr (std::is_void_v<T>) {
    pollux::core::resolve_null(reply);
  } else {
    pollux::core::resolve(reply, std::move(result).value());
  }
}

// A resource id argument: a non-negative integer.
inline Result<std::uint64_t> rid_arg(const pollux::core::CallArgs& args, std::string_view key) {
  auto value = args.optional_u64(key);
  if (!value) return fail(value.error());
  if (!value.value() || !*value.value())
    return fail("invalid argument `" + std::string(key) + "` for command " + std::string(args.command()) +
                ": expected a resource id");
  return *value.value();
}

// The image a resource id argument names.
inline Result<std::shared_ptr<Image>> image_arg(App& app, const pollux::core::CallArgs& args, std::string_view key) {
  auto rid = rid_arg(args, key);
  if (!rid) return fail(rid.error());
  auto image = app.state<Resources>().get<Image>(rid.value());
  if (!image) return fail("resource id " + std::to_string(rid.value()) + " is not an image");
  return image;
}

}  // namespace webhost::plugins

namespace webhost::plugins {

// Runs `body` at a C-callback boundary: nothing escapes; a failure rejects `reply` if given.
template <class F>
void contained(Reply* reply, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    if (reply) pollux::core::reject(*reply, std::string("internal error: ") + e.what());
  } catch (...) {
    if (reply) pollux::core::reject(*reply, std::string("internal error"));
  }
}

}  // namespace webhost::plugins
