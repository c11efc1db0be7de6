/*
 * Checks how panics, escaping exceptions and fatal signals become entries in the crash log, from
 * the text format up to the death of the process. Each test that touches the log first creates a
 * TempDirEnv, which moves the log into a fresh folder. The FatalSignals tests crash a forked
 * child, which inherits that folder, and the parent then reads the log the child left behind. The
 * fault functions and `kSignalCases` supply the crashes, and `expect_one_signal_record` holds the
 * shape such a log must have.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/crash_log.hpp"
#include "host/fatal_error.hpp"
#include "temp_dir.hpp"

namespace pollux::host {
namespace {

using testing::TempDirEnv;

struct FormatCase {
  std::optional<std::string> message;
  std::string expected;
};

TEST(CrashLogFormat, ReportEntries) {
  const SourcePlace place{"src/host/x.cpp", 12, 5};
  // No message and an empty message differ: without one the entry stops after the column, while an
  // empty one still adds the colon and the line break.
  const FormatCase cases[] = {
      {"M", "PANIC: panicked at src/host/x.cpp:12:5:\nM"},
      {std::nullopt, "PANIC: panicked at src/host/x.cpp:12:5"},
      {"", "PANIC: panicked at src/host/x.cpp:12:5:\n"},
      {"line one\nline two", "PANIC: panicked at src/host/x.cpp:12:5:\nline one\nline two"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_panic_entry(c.message, place), c.expected);
}

TEST(CrashLog, AppendsAfterAnExistingLogWithModeOwnerOnly) {
  TempDirEnv env;
  EXPECT_EQ(crash_log_path(), env.log().string());
  append_crash_log("first");
  struct stat st {};
  ASSERT_EQ(::stat(env.log().c_str(), &st), 0);
  // The mask drops the file type bits of `st_mode`, leaving 0600: read and write for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  append_crash_log("second\nentry");
  // Each entry gets one closing line break, and line breaks inside an entry are kept as they are.
  EXPECT_EQ(env.log_text(), "first\nsecond\nentry\n");
}

// Covers two ways the log cannot be opened: TMPDIR names a folder that does not exist, then a
// plain file. The call must neither throw, create the folder nor change the file.
TEST(CrashLog, UnwritableFolderIsSilent) {
  TempDirEnv env;
  ::setenv("TMPDIR", (env.dir() / "missing").c_str(), 1);
  append_crash_log("lost");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next append.
  std::ofstream(env.dir() / "plain-file") << "x";
  ::setenv("TMPDIR", (env.dir() / "plain-file").c_str(), 1);
  append_crash_log("lost");
  EXPECT_FALSE(std::filesystem::exists(env.dir() / "missing"));
  EXPECT_EQ(TempDirEnv::read(env.dir() / "plain-file"), "x");
}

TEST(CrashLog, SymlinkAtTheLogPathIsNotFollowed) {
  TempDirEnv env;
  const auto target = env.dir() / "target";
  std::ofstream(target) << "keep";
  std::filesystem::create_symlink(target, env.log());
  append_crash_log("entry");
  EXPECT_EQ(TempDirEnv::read(target), "keep");
  std::filesystem::remove(env.log());
  // The second link points at nothing. Opening through it with a create flag would make the target
  // appear, which the check on `dangling` would catch.
  std::filesystem::create_symlink(env.dir() / "dangling", env.log());
  append_crash_log("entry");
  EXPECT_FALSE(std::filesystem::exists(env.dir() / "dangling"));
}

TEST(CrashLog, OnlyRegularFilesOwnedByUsAreWritten) {
  TempDirEnv env;
  std::filesystem::create_directory(env.log());
  append_crash_log("entry");  // a folder
  std::filesystem::remove(env.log());
  ASSERT_EQ(::mkfifo(env.log().c_str(), 0600), 0);
  append_crash_log("entry");  // a fifo without a reader: returns at once
  std::filesystem::remove(env.log());
  // Giving a file to another user needs root, so the ownership rule is only exercised when the
  // tests run as root.
  if (::geteuid() == 0) {
    std::ofstream(env.log()) << "theirs\n";
    ASSERT_EQ(::chown(env.log().c_str(), 4242, 4242), 0);
    append_crash_log("entry");
    EXPECT_EQ(env.log_text(), "theirs\n");
  }
}

TEST(CrashLog, PanicRecordsTheReportAndThenABacktrace) {
  TempDirEnv env;
  // The place is captured once and passed in, so the expected file, line and column come from the
  // same value the report is built from.
  const auto here = std::source_location::current();
  EXPECT_THROW(panic("it broke\nbadly", here), Panic);
  const std::string text = env.log_text();
  const std::string report = "PANIC: panicked at " + std::string(here.file_name()) + ":" +
                             std::to_string(here.line()) + ":" + std::to_string(here.column()) +
                             ":\nit broke\nbadly\n";
  // This has to be an ASSERT: if the log were shorter than the report, the `substr` below would
  // throw instead of giving a readable failure.
  ASSERT_EQ(text.substr(0, report.size()), report);
  const std::string backtrace = text.substr(report.size());
  EXPECT_NE(backtrace.find("capture_backtrace"), std::string::npos) << backtrace;
  EXPECT_EQ(backtrace.back(), '\n');
  // Two line breaks in a row would mean a blank line within the backtrace or a doubled ending.
  EXPECT_EQ(backtrace.find("\n\n"), std::string::npos);
}

TEST(CrashLog, ContainedThreadBodiesRecordEscapingExceptionsOnce) {
  TempDirEnv env;
  // A plain exception carries no source place, so its entry uses `<unknown>:0:0`. A panic has
  // written its own entry before it throws.
  run_contained([] { throw std::runtime_error("worker failed"); });
  run_contained([] { panic("already recorded"); });
  const std::string text = env.log_text();
  // `rfind` with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("PANIC: panicked at <unknown>:0:0:\nworker failed\n", 0), 0u) << text;
  EXPECT_NE(text.find(":\nalready recorded\n"), std::string::npos);
}

class FatalSignals : public ::testing::Test {
 protected:
  // Forked children share the parent's temp folder; a re-executed child would make its own.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

// A real fault of each kind, as a crash in the program raises it.
void write_to_bad_address() {
  volatile std::uintptr_t address = 16;  // unmapped; not provably null to the compiler
  *reinterpret_cast<volatile int*>(address) = 1;
}
// The new file is empty, so the mapped page lies wholly past its end and reading it raises SIGBUS
// rather than SIGSEGV. Unlinking the path leaves the open descriptor usable.
void read_past_end_of_mapped_file() {
  char path[] = "/tmp/pollux-bus-XXXXXX";
  const int fd = ::mkstemp(path);
  ::unlink(path);
  auto* page = static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
  (void)page[0];
}
void illegal_instruction() { __builtin_trap(); }
void breakpoint() {
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("int3");
#else
  ::raise(SIGTRAP);
#endif
}
void abort_now() { std::abort(); }
void raise_fpe() { ::raise(SIGFPE); }

// `name` is the spelling expected in the log, `sig` the signal that must end the child, and
// `fault` the code that raises it.
struct SignalCase {
  const char* name;
  int sig;
  void (*fault)();
};

const SignalCase kSignalCases[] = {
    {"SIGSEGV", SIGSEGV, write_to_bad_address}, {"SIGBUS", SIGBUS, read_past_end_of_mapped_file},
    {"SIGILL", SIGILL, illegal_instruction},    {"SIGTRAP", SIGTRAP, breakpoint},
    {"SIGABRT", SIGABRT, abort_now},            {"SIGFPE", SIGFPE, raise_fpe},
};

// Requires the report at the very start, more text after it as the backtrace, a final line break
// and no second report. The last search begins at index 1 to step over the PANIC at index 0.
void expect_one_signal_record(const std::string& text, const char* name) {
  const std::string report = std::string("PANIC: panicked at <unknown>:0:0:\nfatal signal ") + name + "\n";
  ASSERT_EQ(text.substr(0, report.size()), report) << text;
  EXPECT_GT(text.size(), report.size()) << "no backtrace entry";
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find("PANIC", 1), std::string::npos) << text;
}

TEST_F(FatalSignals, EveryCrashSignalRecordsBothEntriesAndStillKills) {
  for (const auto& c : kSignalCases) {
    // Each signal is tried as raised by its fault function and as sent with `raise`. A sent signal
    // has no faulting instruction that would run again once a handler returns.
    for (const bool sent : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (sent ? " sent" : " from a fault"));
      TempDirEnv env;
      // The hooks are installed inside the statement, so they exist only in the child and the test
      // process keeps its own signal handling.
      EXPECT_EXIT(
          {
            install_fatal_error_hooks();
            if (sent) ::raise(c.sig);
            c.fault();
          },
          ::testing::KilledBySignal(c.sig), "");
      expect_one_signal_record(env.log_text(), c.name);
    }
  }
}

TEST_F(FatalSignals, CrashesOnSeveralThreadsAtOnceLeaveOneWholeRecord) {
  TempDirEnv env;
  EXPECT_EXIT(
      {
        install_fatal_error_hooks();
        constexpr int kThreads = 8;
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
          threads.emplace_back([&] {
            ready.fetch_add(1);
            // Each thread spins until all eight have counted themselves in, so the faults come
            // almost together and compete for the single record.
            while (ready.load() < kThreads) {
            }
            write_to_bad_address();
          });
        }
        for (auto& t : threads) t.join();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  expect_one_signal_record(env.log_text(), "SIGSEGV");
}

// An exception that leaves a thread ends in `std::terminate` and then SIGABRT, which is itself a
// recorded signal. The abort must not add a second report after the one that holds the exception
// text.
TEST_F(FatalSignals, TerminateRecordsTheExceptionOnce) {
  TempDirEnv env;
  EXPECT_EXIT(
      {
        install_fatal_error_hooks();
        std::thread([] { throw std::runtime_error("escaped"); }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const std::string text = env.log_text();
  EXPECT_EQ(text.rfind("PANIC: panicked at <unknown>:0:0:\nuncaught exception: escaped\n", 0), 0u)
      << text;
  EXPECT_EQ(text.find("PANIC", 1), std::string::npos);
}

}  // namespace
}  // namespace pollux::host
