#include "host/fatal_error.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <signal.h>
#include <time.h>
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
// The thread that records the fatal error: 0 until one does. A crash signal on any other thread
// waits for that record, so the process never ends half-way through it.
std::atomic<pid_t> g_recorder{0};
std::array<char, 64 * 1024> g_signal_stack{};

// Engines and their debuggers use all of these; a crash through any of them gets its entry.
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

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
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
  }
}

// Claims the record for `self`: 0 when this call got it, else the thread that has it.
pid_t claim_record(pid_t self) {
  pid_t holder = 0;
  g_recorder.compare_exchange_strong(holder, self);
  return holder;
}

void record_signal(int sig) {
  if (g_log_path[0] == '\0') return;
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

// Async-signal-safe only: open/write/close, backtrace_symbols_fd (primed at install). Crash
// signals stay blocked while it runs, so a fault inside it ends the process at once.
void on_crash_signal(int sig) {
  const pid_t self = ::gettid();
  const pid_t holder = claim_record(self);
  if (holder == 0) {
    record_signal(sig);
  } else if (holder != self) {
    // The recording thread ends the process once its record is written. A stuck recorder
    // (say, one that crashed inside the allocator's lock) must not hang it: wait 3 s at most.
    const timespec step{0, 10'000'000};
    for (int i = 0; i < 300; ++i) ::nanosleep(&step, nullptr);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns, or at once when it is no longer blocked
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
  // The SIGABRT that follows on this thread is already accounted for.
  if (claim_record(::gettid()) == 0 && message) {
    crash_log_panic_hook(*message, SourcePlace{});
  }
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
  // No SA_RESETHAND: a second thread crashing meanwhile must wait for the record, not die
  // of the default action before it is written.
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int sig : kCrashSignals) sigaddset(&action.sa_mask, sig);
  for (const int sig : kCrashSignals) ::sigaction(sig, &action, nullptr);
}

}  // namespace pollux::host
