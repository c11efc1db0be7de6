#pragma once
// Table-driven command dispatch: each command is a row {name, where it runs, body}; a body is
// built from a plain function and the sources of its arguments, read in the listed order.
//
//   {"local_read", Runs::FileLane, command(local_read, arg::Text{"root"}, arg::Text{"path"})}
//
// The function returns a value, a webhost::Result<T, E>, or Deferred when it answers the call
// itself through an arg::ReplyHandle. Values are answered in the reply forms of reply_json.hpp.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/call_args.hpp"
#include "core/reply_json.hpp"
#include "core/serial_lane.hpp"
#include "webhost/app.hpp"
#include "webhost/invocation.hpp"
#include "webhost/result.hpp"

namespace pollux::core {

// Main: on the main thread, at once. Task: on a task worker. FileLane: blocking file work, off
// the main thread but one call at a time in the order of the calls.
enum class Runs { Main, Task, FileLane };

// One call being served: where arguments come from and where the answer goes.
struct CommandCall {
  webhost::App& app;
  webhost::Invocation& invocation;
  CallArgs args;

  CommandCall(webhost::App& a, webhost::Invocation& i)
      : app(a), invocation(i), args(i.command, i.payload, &i.byte_members) {}
};

using CommandBody = std::function<void(CommandCall&)>;

struct CommandSpec {
  std::string_view name;
  Runs runs;
  CommandBody body;  // empty while the command is not built: the call is then not claimed
};

// The calling window, for commands that must know who called.
struct CallerWindow {
  std::string label;
};

// Returned by a body that answers the call later through its ReplyHandle.
struct Deferred {};

// Sources of a body's arguments. Keyed ones read the call's JSON object; the others are
// supplied by the dispatcher.
namespace arg {

#define POLLUX_KEYED_ARG(Name, Type, reader)                                         \
  struct Name {                                                                      \
    std::string_view key;                                                            \
    webhost::Result<Type> read(CommandCall& call) const { return call.args.reader(key); } \
  };
POLLUX_KEYED_ARG(Text, std::string, text)
POLLUX_KEYED_ARG(Bytes, std::vector<std::uint8_t>, bytes)
POLLUX_KEYED_ARG(OptionalText, std::optional<std::string>, optional_text)
POLLUX_KEYED_ARG(OptionalU64, std::optional<std::uint64_t>, optional_u64)
POLLUX_KEYED_ARG(OptionalBool, std::optional<bool>, optional_bool)
POLLUX_KEYED_ARG(AnyJson, nlohmann::json, any_json)
POLLUX_KEYED_ARG(Completion, CompletionResult, completion_result)
#undef POLLUX_KEYED_ARG

struct AppHandle {
  webhost::Result<std::reference_wrapper<webhost::App>> read(CommandCall& call) const {
    return std::ref(call.app);
  }
};

struct CallingWindow {
  webhost::Result<CallerWindow> read(CommandCall& call) const;
};

template <class T>
struct State {
  webhost::Result<std::reference_wrapper<T>> read(CommandCall& call) const {
    return std::ref(call.app.template state<T>());
  }
};

struct ReplyHandle {
  webhost::Result<std::shared_ptr<webhost::Reply>> read(CommandCall& call) const {
    return call.invocation.reply;
  }
};

}  // namespace arg

namespace detail {

template <class T>
struct result_traits {
  static constexpr bool is_result = false;
};
template <class T, class E>
struct result_traits<webhost::Result<T, E>> {
  static constexpr bool is_result = true;
  using value_type = T;
};

template <class T>
void answer_value(webhost::Reply& reply, T&& value) {
  using V = std::decay_t<T>;
  if constexpr (!std::is_same_v<V, Deferred>) resolve(reply, std::forward<T>(value));
}

template <class Fn, class Args>
void run_body(CommandCall& call, Fn& fn, Args&& args) {
  webhost::Reply& reply = *call.invocation.reply;
  using R = std::decay_t<decltype(std::apply(fn, std::move(args)))>;
  if constexpr (std::is_void_v<R>) {
    std::apply(fn, std::move(args));
    resolve_null(reply);
  } else if constexpr (result_traits<R>::is_result) {
    R result = std::apply(fn, std::move(args));
    if (!result) {
      reject(reply, result.error());
    } else if constexpr (std::is_void_v<typename result_traits<R>::value_type>) {
      resolve_null(reply);
    } else {
      answer_value(reply, std::move(result).value());
    }
  } else {
    answer_value(reply, std::apply(fn, std::move(args)));
  }
}

// Reads the sources one after another; the first failure answers the call and stops.
template <class Fn, class Done>
void read_then_run(CommandCall& call, Fn& fn, Done&& done) {
  run_body(call, fn, std::move(done));
}
template <class Fn, class Done, class Source, class... Rest>
void read_then_run(CommandCall& call, Fn& fn, Done&& done, const Source& source,
                   const Rest&... rest) {
  auto value = source.read(call);
  if (!value) {
    reject(*call.invocation.reply, value.error());
    return;
  }
  read_then_run(call, fn,
                std::tuple_cat(std::move(done), std::make_tuple(std::move(value).value())),
                rest...);
}

}  // namespace detail

template <class Fn, class... Sources>
CommandBody command(Fn fn, Sources... sources) {
  return [fn = std::move(fn), sources...](CommandCall& call) mutable {
    detail::read_then_run(call, fn, std::tuple<>{}, sources...);
  };
}

// The framework's command handler over a table of commands. Names match byte for byte;
// unknown names and rows without a body are not claimed (the framework answers "not found").
class Dispatcher {
 public:
  explicit Dispatcher(std::vector<CommandSpec> table);
  bool operator()(webhost::App& app, webhost::Invocation& call) const;

 private:
  std::shared_ptr<const std::unordered_map<std::string_view, CommandSpec>> table_;
  std::shared_ptr<SerialLane> file_lane_;
};

// The text a call gets when its body failed unexpectedly (an exception or a panic).
std::string unexpected_failure_text(std::string_view command);

}  // namespace pollux::core
