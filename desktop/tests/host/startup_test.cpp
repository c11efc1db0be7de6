// Start-up order, the setup hook and the fatal paths, over a recording builder.
#include <gtest/gtest.h>

#include "fake_app.hpp"
#include "host/setup_desktop.hpp"
#include "host/startup.hpp"
#include "temp_dir.hpp"

namespace pollux::host {
namespace {

using testing::FakeApp;
using testing::TempDirEnv;

// One journal is shared by the builder and the lambdas of `parts`, which is what lets a single
// list show the order across them. They hold it by pointer or reference, so it must outlive the
// start-up call.
struct Journal {
  std::vector<std::string> steps;
};

class NamedPlugin : public webhost::Plugin {
 public:
  explicit NamedPlugin(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  bool handle(webhost::App&, const std::string&, webhost::Invocation&) override { return false; }

 private:
  std::string name_;
};

// Has the framework Builder's interface; `run` calls the setup hook like the real loop would.
class RecordingBuilder {
 public:
  RecordingBuilder(Journal& journal, webhost::Result<int> outcome)
      : journal_(&journal), outcome_(std::move(outcome)) {}

  // The shared state is dropped and only the step is noted, so the journal shows how many values
  // were managed but not their types.
  template <class T>
  RecordingBuilder& manage(std::shared_ptr<T>) {
    journal_->steps.push_back("manage");
    return *this;
  }
  // The plugin is taken over and destroyed on return, so its name is read here while it still
  // exists.
  RecordingBuilder& plugin(std::unique_ptr<webhost::Plugin> plugin) {
    journal_->steps.push_back("plugin " + plugin->name());
    return *this;
  }
  RecordingBuilder& invoke_handler(webhost::CommandHandler) {
    journal_->steps.push_back("invoke_handler");
    return *this;
  }
  RecordingBuilder& setup(std::function<void(webhost::App&)> hook) {
    journal_->steps.push_back("setup");
    hook_ = std::move(hook);
    return *this;
  }
  webhost::Result<int> run(webhost::AppConfig) {
    journal_->steps.push_back("run");
    // The test is whether the outcome holds a value, not whether that value is nonzero: an outcome
    // of 0 still runs the hook. After a failed outcome the hook is skipped.
    if (outcome_) hook_(app);
    return outcome_;
  }
  FakeApp app;

 private:
  Journal* journal_;
  webhost::Result<int> outcome_;
  std::function<void(webhost::App&)> hook_;
};

// Builds a full set of start-up parts in which most steps only write to the journal. A test can
// replace single members before passing the set on. `outcome` is what the builder's `run` will
// return.
StartupParts<RecordingBuilder> parts(Journal& journal, webhost::Result<int> outcome) {
  return {
      .make_builder = [&journal, outcome] {
        journal.steps.push_back("builder");
        return RecordingBuilder(journal, outcome);
      },
      .add_shared_state =
          [](RecordingBuilder& builder) {
            // Two values of different types give the two `manage` steps that the order test
            // expects.
            builder.manage(std::make_shared<int>(1));
            builder.manage(std::make_shared<double>(2));
          },
      .plugins =
          [] {
            std::vector<std::unique_ptr<webhost::Plugin>> list;
            list.push_back(std::make_unique<NamedPlugin>("opener"));
            list.push_back(std::make_unique<NamedPlugin>("clipboard-manager"));
            return list;
          },
      .invoke_handler = [](webhost::App&, webhost::Invocation&) { return false; },
      .setup_desktop =
          [&journal](webhost::App&) -> webhost::Result<void> {
            journal.steps.push_back("setup_desktop");
            return {};
          },
      .generate_context =
          [&journal] {
            journal.steps.push_back("generate_context");
            return webhost::AppConfig{};
          },
  };
}

TEST(Startup, RunsEveryStepOnceInItsOrder) {
  TempDirEnv env;
  Journal journal;
  EXPECT_EQ(run_startup(parts(journal, 0)), 0);
  // `setup` only stores the hook, so `setup_desktop` comes last, from within `run`. The context is
  // generated after the builder is fully set up and just before the run.
  const std::vector<std::string> expected = {
      "builder", "manage", "manage", "plugin opener", "plugin clipboard-manager",
      "invoke_handler", "setup", "generate_context", "run", "setup_desktop"};
  EXPECT_EQ(journal.steps, expected);
  // A clean start must not even create the log file.
  EXPECT_FALSE(std::filesystem::exists(env.log()));
}

class StartupFatal : public ::testing::Test {
 protected:
  // Forked children share the parent's temp folder; a re-executed child would make its own.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

TEST_F(StartupFatal, FailedRunEndsTheProcessWith101AfterTwoEntries) {
  TempDirEnv env;
  Journal journal;
  // The status returned by `run_startup` becomes the child's exit code. `_Exit` leaves without
  // running exit handlers or static destructors, which the forked child shares with the test
  // process.
  EXPECT_EXIT(std::_Exit(run_startup(parts(journal, webhost::fail("no display")))),
              ::testing::ExitedWithCode(101), "");
  const std::string text = env.log_text();
  ASSERT_EQ(text.rfind("PANIC: panicked at ", 0), 0u) << text;
  // The error text appears in quotes inside the message, so `no display` is logged as `"no
  // display"`.
  const std::string message = ":\nerror while running the application: \"no display\"\n";
  const auto end_of_report = text.find(message);
  ASSERT_NE(end_of_report, std::string::npos) << text;
  // The text before the message holds the source place, which must point into startup.hpp rather
  // than at this test.
  EXPECT_NE(text.substr(0, end_of_report).find("startup.hpp:"), std::string::npos);
  // Whatever follows the message is the second entry. It must exist and must not be another
  // report.
  const std::string backtrace = text.substr(end_of_report + message.size());
  EXPECT_FALSE(backtrace.empty());
  EXPECT_EQ(backtrace.find("PANIC"), std::string::npos);
}

TEST_F(StartupFatal, SweeperThatCannotStartIsFatalBeforeTheRun) {
  TempDirEnv env;
  Journal journal;
  auto failing = parts(journal, 0);
  // This part panics where shared state is added, right after the builder is made.
  failing.add_shared_state = [](RecordingBuilder&) { panic("failed to spawn thread"); };
  // This runs without a child process: the Panic must not escape `run_startup`, which turns it
  // into the exit status.
  EXPECT_EQ(run_startup(std::move(failing)), kFatalExitStatus);
  // Nothing after the failing part may have run, so the journal ends at `builder`.
  EXPECT_EQ(journal.steps, std::vector<std::string>{"builder"});
  EXPECT_NE(env.log_text().find(":\nfailed to spawn thread\n"), std::string::npos);
}

TEST(SetupHook, FailureAppendsExactlyOneLineAndStartupGoesOn) {
  TempDirEnv env;
  FakeApp app;
  app.windows.insert("main");
  make_setup_hook([](webhost::App&) -> webhost::Result<void> {
    return webhost::fail("tray unavailable");
  })(app);
  // Comparing the whole log shows that a failed setup adds just this line, with no panic report
  // and no backtrace.
  EXPECT_EQ(env.log_text(), "setup_desktop 失败(非致命,继续运行): tray unavailable\n");
  EXPECT_TRUE(app.decorations.empty());  // `main` keeps the configured decorations
}

TEST(SetupHook, SetupDesktopTurnsOffTheDecorationsOfMain) {
  TempDirEnv env;
  // Stands in for the desktop setup with a tray step that succeeds, so the decoration change is
  // tested without a real tray.
  auto with_tray = [](webhost::App& app) {
    return setup_desktop_with_tray(app, [](webhost::App&) -> webhost::Result<void> { return {}; });
  };
  FakeApp with_main;
  with_main.windows.insert("main");
  make_setup_hook(with_tray)(with_main);
  // The map must hold exactly one entry, so touching a window other than `main` would fail as
  // well.
  EXPECT_EQ(with_main.decorations, (std::map<std::string, bool>{{"main", false}}));
  // With no `main` window there is nothing to change. That is not an error, so the log must stay
  // absent for both apps.
  FakeApp without_main;
  make_setup_hook(with_tray)(without_main);
  EXPECT_TRUE(without_main.decorations.empty());
  EXPECT_FALSE(std::filesystem::exists(env.log()));
}

// Here the failure comes from the tray step inside `setup_desktop_with_tray`, unlike the test
// where the whole setup is replaced. It shows that decorations are only turned off once the tray
// step has succeeded.
TEST(SetupHook, TrayFailureKeepsTheDecorationsAndLogsOneLine) {
  TempDirEnv env;
  FakeApp app;
  app.windows.insert("main");
  make_setup_hook([](webhost::App& a) {
    return setup_desktop_with_tray(a, [](webhost::App&) -> webhost::Result<void> { return webhost::fail("no tray"); });
  })(app);
  EXPECT_EQ(env.log_text(), "setup_desktop 失败(非致命,继续运行): no tray\n");
  EXPECT_TRUE(app.decorations.empty());
}

}  // namespace
}  // namespace pollux::host
