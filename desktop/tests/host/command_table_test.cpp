// The own-command table: names, where each runs, name matching and app_info.
#include <gtest/gtest.h>

#include <set>

#include "fake_app.hpp"
#include "host/commands.hpp"

namespace pollux::host {
namespace {

using testing::Answer;
using testing::FakeApp;
using testing::make_call;
using testing::RecordingReply;

// The size is checked on the table and again on the set of names, so a name listed twice fails
// even when the table still has 24 rows.
TEST(CommandTable, HoldsThe24CommandsWithTheirThreads) {
  // A command in neither of these two sets must run as neither Task nor FileLane, so moving a
  // command to another thread means editing the sets here as well.
  const std::set<std::string_view> tasks = {"save_as", "check_update", "install_update",
                                            "pick_directory", "open_topic_window",
                                            "open_browser_window", "open_app_webview",
                                            "request_app_link"};
  // Everything that blocks on the disk leaves the main thread, in call order.
  const std::set<std::string_view> file_lane = {"local_scan", "local_read", "local_write", "local_mkdir",
                                                "local_delete", "save_download", "import_ics",
                                                "read_dropped_file"};
  const auto table = own_commands();
  ASSERT_EQ(table.size(), 24u);
  std::set<std::string_view> names;
  for (const auto& spec : table) {
    names.insert(spec.name);
    // The bounds are the lengths of real names: `save_as` has 7 characters and
    // `prepare_ops_support_localhost_proxy` has 35.
    EXPECT_GE(spec.name.size(), 7u);
    EXPECT_LE(spec.name.size(), 35u);
    // Comparing two booleans checks both directions: a listed command that runs elsewhere fails,
    // and so does an unlisted command that runs as a Task.
    EXPECT_EQ(spec.runs == core::Runs::Task, tasks.count(spec.name) == 1) << spec.name;
    EXPECT_EQ(spec.runs == core::Runs::FileLane, file_lane.count(spec.name) == 1) << spec.name;
  }
  EXPECT_EQ(names.size(), 24u);
  EXPECT_TRUE(names.count("prepare_ops_support_localhost_proxy"));
}

// Sends one call through a fresh handler and app and returns what was answered. An unclaimed call
// gives an empty list, so callers assert the size before they index into it.
std::vector<Answer> dispatch(std::string command, webhost::Invocation invocation) {
  FakeApp app;
  const auto handler = invoke_handler();
  // The cast is unchecked, so the invocation must carry a RecordingReply. The pointer is taken
  // here so that the answers can be read after the handler has run.
  auto reply = std::static_pointer_cast<RecordingReply>(invocation.reply);
  invocation.command = std::move(command);
  const bool claimed = handler(app, invocation);
  // Tasks may answer after the handler returns, so they are joined before the answers are read.
  app.join_tasks();
  if (!claimed) return {};
  return reply->answers();
}

TEST(CommandTable, AppInfoAnswersFixedTextsWhateverTheArguments) {
  const std::string expected = R"({"name":"Pilot Deck","version":"0.1.1"})";
  for (const std::string args : {"{}", R"({"name":"x","version":2})", "not json"}) {
    const auto answers = dispatch("app_info", make_call("", args, std::make_shared<RecordingReply>()));
    ASSERT_EQ(answers.size(), 1u) << args;
    EXPECT_EQ(answers[0].kind, Answer::Json);
    EXPECT_EQ(answers[0].json, expected);
  }
  // This call carries raw bytes in place of JSON arguments, and the answer must still be the same
  // fixed text.
  auto bytes_call = make_call("", "", std::make_shared<RecordingReply>());
  bytes_call.payload = std::vector<std::uint8_t>{1, 2};
  const auto answers = dispatch("app_info", std::move(bytes_call));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].json, expected);
}

// Names match exactly, with no trimming, case folding or prefix match. A call that is not claimed
// must also leave its reply untouched.
TEST(CommandTable, NameVariantsAreNotClaimed) {
  for (const char* name : {"App_info", "APP_INFO", "app_info ", " app_info", "app_inf",
                           "app_infoo", "plugin:app|version", ""}) {
    FakeApp app;
    auto reply = std::make_shared<RecordingReply>();
    auto call = make_call(name, "{}", reply);
    EXPECT_FALSE(invoke_handler()(app, call)) << name;
    EXPECT_TRUE(reply->answers().empty()) << name;
  }
}

}  // namespace
}  // namespace pollux::host

namespace pollux::host {
namespace {

// The calling window is read before anything else: a call from no window is refused with a
// text even though its JSON arguments are missing too.
TEST(CommandTable, AppLinkCommandsReadTheCallingWindowFirst) {
  for (const char* name : {"request_app_link", "query_app_link_request", "complete_app_link_request"}) {
    FakeApp app;
    auto reply = std::make_shared<RecordingReply>();
    auto call = make_call(name, "{}", reply, /*window=*/"");
    // The call is claimed even though it is refused: the handler returns true and the error
    // travels through the reply.
    ASSERT_TRUE(invoke_handler()(app, call)) << name;
    app.join_tasks();
    const auto answers = reply->answers();
    ASSERT_EQ(answers.size(), 1u) << name;
    EXPECT_EQ(answers[0].kind, Answer::Rejected);
    // The expected text includes its own quotes because the rejection is a JSON string, not bare
    // text.
    EXPECT_EQ(answers[0].json, "\"command " + std::string(name) +
                                   ": the current web view is not a web-view window\"");
  }
}

}  // namespace
}  // namespace pollux::host
