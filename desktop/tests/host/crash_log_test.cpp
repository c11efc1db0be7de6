#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  append_crash_log("second\nentry");
  EXPECT_EQ(env.log_text(), "first\nsecond\nentry\n");
}

TEST(CrashLog, UnwritableFolderIsSilent) {
  TempDirEnv env;
  ::setenv("TMPDIR", (env.dir() / "missing").c_str(), 1);
  append_crash_log("lost");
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
  if (::geteuid() == 0) {
    std::ofstream(env.log()) << "theirs\n";
    ASSERT_EQ(::chown(env.log().c_str(), 4242, 4242), 0);
    append_crash_log("entry");
    EXPECT_EQ(env.log_text(), "theirs\n");
  }
}

TEST(CrashLog, PanicRecordsTheReportAndThenABacktrace) {
  TempDirEnv env;
  const auto here = std::source_location::current();
  EXPECT_THROW(panic("it broke\nbadly", here), Panic);
  const std::string text = env.log_text();
  const std::string report = "PANIC: panicked at " + std::string(here.file_name()) + ":" +
                             std::to_string(here.line()) + ":" + std::to_string(here.column()) +
                             ":\nit broke\nbadly\n";
  ASSERT_EQ(text.substr(0, report.size()), report);
  const std::string backtrace = text.substr(report.size());
  EXPECT_NE(backtrace.find("capture_backtrace"), std::string::npos) << backtrace;
  EXPECT_EQ(backtrace.back(), '\n');
  EXPECT_EQ(backtrace.find("\n\n"), std::string::npos);
}

TEST(CrashLog, ContainedThreadBodiesRecordEscapingExceptionsOnce) {
  TempDirEnv env;
  run_contained([] { throw std::runtime_error("worker failed"); });
  run_contained([] { panic("already recorded"); });
  const std::string text = env.log_text();
  EXPECT_EQ(text.rfind("PANIC: panicked at <unknown>:0:0:\nworker failed\n", 0), 0u) << text;
  EXPECT_NE(text.find(":\nalready recorded\n"), std::string::npos);
}

class FatalSignals : public ::testing::Test {
 protected:
  // Forked children share the parent's temp folder; a re-executed child would make its own.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

TEST_F(FatalSignals, CrashSignalRecordsBothEntriesAndStillKills) {
  TempDirEnv env;
  EXPECT_EXIT(
      {
        install_fatal_error_hooks();
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  const std::string text = env.log_text();
  const std::string report = "PANIC: panicked at <unknown>:0:0:\nfatal signal SIGSEGV\n";
  ASSERT_EQ(text.substr(0, report.size()), report);
  EXPECT_GT(text.size(), report.size());
  EXPECT_EQ(text.back(), '\n');
}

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
