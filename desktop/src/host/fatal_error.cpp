#include "host/fatal_error.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace pollux::host {
namespace {

constexpr int kMaxFrames = 128;

// Filled before any handler can run; the signal handler must not allocate.
std::array<char, 4096> g_log_path{};
std::atomic<bool> g_fatal_recorded{false};
std::array<char, 64 * 1024> g_signal_stack{};

std::string demangle(const std::string& symbol_line) {
  // backtrace_symbols: "module(mangled+0x1f) [0x55d0c]"
  const auto open = symbol_line.find('(');
  const auto plus = symbol_line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
    return symbol_line;
  }
  const std::string mangled = symbol_line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || !name) return symbol_line;
  return symbol_line.substr(0, open + 1) + name.get() + symbol_line.substr(plus);
}

void write_text(int fd, const char* text) { write_all(fd, text, std::strlen(text)); }

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// Async-signal-safe only: open/write/close, backtrace_symbols_fd (primed at install).
void on_crash_signal(int sig) {
  if (!g_fatal_recorded.exchange(true) && g_log_path[0] != '\0') {
    int fd = open_crash_log(g_log_path.data());
    if (fd >= 0) {
      write_text(fd, "PANIC: panicked at <unknown>:0:0:\nfatal signal ");
      write_text(fd, signal_name(sig));
      write_text(fd, "\n");
      ::close(fd);
    }
    fd = open_crash_log(g_log_path.data());
    if (fd >= 0) {
      void* frames[kMaxFrames];
      const int count = ::backtrace(frames, kMaxFrames);
      ::backtrace_symbols_fd(frames, count, fd);  // one line per frame, each ending in "\n"
      ::close(fd);
    }
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_terminate() {
  std::optional<std::string> message = "terminate called without an active exception";
  if (const auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const Panic&) {
      message.reset();  // recorded where it was raised
    } catch (const std::exception& e) {
      message = std::string("uncaught exception: ") + e.what();
    } catch (...) {
      message = "uncaught exception of unknown type";
    }
  }
  if (message && !g_fatal_recorded.exchange(true)) {
    crash_log_panic_hook(*message, SourcePlace{});
  }
  g_fatal_recorded = true;  // the SIGABRT that follows is already accounted for
  std::abort();
}

}  // namespace

void crash_log_panic_hook(std::optional<std::string_view> message, SourcePlace where) {
  append_crash_log(format_panic_entry(message, where));
  append_crash_log(capture_backtrace());
}

void panic(std::string_view message, std::source_location where) {
  crash_log_panic_hook(message, SourcePlace::of(where));
  throw Panic(std::string(message));
}

std::string capture_backtrace() {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count),
                                                        &std::free);
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i != 0) text += '\n';
    text += std::to_string(i) + ": ";
    text += symbols ? demangle(symbols.get()[i]) : "<unknown>";
  }
  return text;
}

void install_fatal_error_hooks() {
  const std::string path = crash_log_path();
  if (path.size() < g_log_path.size()) {
    std::memcpy(g_log_path.data(), path.c_str(), path.size() + 1);
  }
  void* prime[1];
  ::backtrace(prime, 1);  // loads the unwinder now, not inside a signal handler

  std::set_terminate(on_terminate);

  stack_t alt{};
  alt.ss_sp = g_signal_stack.data();
  alt.ss_size = g_signal_stack.size();
  ::sigaltstack(&alt, nullptr);  // a stack overflow still gets its entry

  struct sigaction action {};
  action.sa_handler = on_crash_signal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::sigaction(sig, &action, nullptr);
}

}  // namespace pollux::host
