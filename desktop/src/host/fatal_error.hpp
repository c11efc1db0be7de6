#pragma once
// Fatal errors: `panic` records the report and a backtrace in the crash log, then unwinds as
// Panic to the nearest thread or callback boundary. Terminate and crash signals are recorded
// the same way before the process dies.
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/crash_log.hpp"

namespace pollux::host {

// Exit status of a process that ends on a fatal error.
inline constexpr int kFatalExitStatus = 101;

// Already recorded in the crash log when thrown.
class Panic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The process-wide fatal-error hook: two entries, the report and then a backtrace. Does not
// end the process.
void crash_log_panic_hook(std::optional<std::string_view> message, SourcePlace where);

[[noreturn]] void panic(std::string_view message,
                        std::source_location where = std::source_location::current());

// The current thread's stack, one line per frame, names demangled; no trailing line feed.
std::string capture_backtrace();

// Terminate handler and handlers for crash signals, writing with async-signal-safe calls.
void install_fatal_error_hooks();

// Runs `body` at a thread or C-callback boundary: nothing escapes; an exception that is not
// an already recorded Panic is recorded as a fatal error.
template <class F>
void run_contained(F&& body) noexcept {
  try {
    body();
  } catch (const Panic&) {
  } catch (const std::exception& e) {
    crash_log_panic_hook(e.what(), SourcePlace{});
  } catch (...) {
    crash_log_panic_hook(std::nullopt, SourcePlace{});
  }
}

}  // namespace pollux::host
