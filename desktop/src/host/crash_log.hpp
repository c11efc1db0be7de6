#pragma once
// The append-only crash log `quillmar-crash.log` in the temp folder ($TMPDIR, else /tmp).
// Every entry is its text plus one "\n"; every error is swallowed.
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <cstddef>

namespace pollux::host {

std::string crash_log_path();

// Opens, appends and closes on each call. Writes nothing unless the log is a regular file
// owned by this user (a shared /tmp lets others plant files or links at a fixed name).
void append_crash_log(std::string_view text);

// Where a fatal error was raised; file "<unknown>" and zeros when nobody knows.
struct SourcePlace {
  std::string_view file = "<unknown>";
  unsigned line = 0;
  unsigned column = 0;
  static SourcePlace of(const std::source_location& where) {
    return {where.file_name(), where.line(), where.column()};
  }
};

// "PANIC: panicked at file:line:col", then ":\n" and the message only when there is one.
std::string format_panic_entry(std::optional<std::string_view> message, SourcePlace where);

// Appends `bytes` to the open descriptor: retries interrupted writes, stops at any other error
// or a write that takes nothing. Async-signal-safe.
void write_all(int fd, const char* bytes, std::size_t size);

// Opens the log for one append; -1 when it cannot or must not be written. Async-signal-safe.
int open_crash_log(const char* path);

}  // namespace pollux::host
