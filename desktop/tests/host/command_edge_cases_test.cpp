// The argument edge cases of the own commands, read with each command's argument list in
// reading order; the bodies are stand-ins that show what reached them.
#include <gtest/gtest.h>

#include "core/command.hpp"
#include "fake_app.hpp"

namespace pollux::host {
namespace {

using core::arg::Bytes;
using core::arg::CallingWindow;
using core::arg::Completion;
using core::arg::OptionalBool;
using core::arg::OptionalU64;
using core::arg::Text;
using core::command;
using core::Runs;
using testing::FakeApp;
using testing::make_call;
using testing::RecordingReply;

// The word none keeps an absent limit apart from a limit of 0.
std::string show(std::optional<std::uint64_t> v) { return v ? std::to_string(*v) : "none"; }

const core::Dispatcher& stand_ins() {
  // Built on first use and shared by every test here. The bodies keep no state, so one case cannot
  // affect another, and the returned reference stays good for the rest of the run.
  static const core::Dispatcher dispatcher({
      {"local_scan", Runs::Main, command([](std::string root) { return "scan " + root; },
                                         Text{"root"})},
      {"local_write", Runs::Main,
       command([](std::string, std::string path, core::Bytes data) {
         // Shows path and the byte count, enough to tell that an empty array arrived as 0 bytes
         // and was not refused.
         return "write " + path + " " + std::to_string(data.size());
       }, Text{"root"}, Text{"path"}, Bytes{"data"})},
      {"read_dropped_file", Runs::Main,
       command([](std::string, std::optional<std::uint64_t> max) { return "max " + show(max); },
               Text{"path"}, OptionalU64{"maxBytes"})},
      {"open_browser_window", Runs::Task,
       command([](std::string url, std::optional<bool> bare) {
         // A missing flag and an explicit false give the same result, plain.
         return url + (bare.value_or(false) ? " bare" : " plain");
       }, Text{"url"}, OptionalBool{"bare"})},
      {"complete_app_link_request", Runs::Main,
       command([](core::CallerWindow, std::string id, core::CompletionResult r) {
         // Only the id and the Ok or Err side are shown; the value inside the result is not part
         // of the answer.
         return id + (r.ok ? " Ok" : " Err");
       }, CallingWindow{}, Text{"requestId"}, Completion{"result"})},
  });
  return dispatcher;
}

struct EdgeCase {
  std::string command;
  std::string args;
  std::string answer;  // "=" + resolved JSON or "!" + rejected JSON
};

// GoogleTest finds this through the namespace of EdgeCase, so the two must stay together. It makes
// a failing row print its command and arguments.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.command << " " << c.args; }

class CommandEdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CommandEdgeCases, ReachTheBodyOrAreRefusedFirst) {
  const auto& c = GetParam();
  FakeApp app;
  auto reply = std::make_shared<RecordingReply>();
  auto call = make_call(c.command, c.args, reply);
  // Refused arguments still count as a claimed call: the dispatcher returns true and the refusal
  // arrives through the reply.
  ASSERT_TRUE(stand_ins()(app, call));
  // open_browser_window runs as a task, so its answer is certain to be there only after the join.
  app.join_tasks();
  const auto answers = reply->answers();
  ASSERT_EQ(answers.size(), 1u);
  const char kind = answers[0].kind == testing::Answer::Rejected ? '!' : '=';
  // The kind mark is put in front of the JSON so that one comparison checks both. A resolved "max
  // none" becomes ="max none", and a rejection with the same text would start with ! and fail.
  EXPECT_EQ(kind + answers[0].json, c.answer);
}

// Builds the expected rejection, mark and JSON quotes included. The parts are inserted as they
// are, without escaping, so a reason that contains quotes must be passed already escaped, as the
// Ok and Err rows do.
std::string refused(std::string_view command, std::string_view key, std::string_view reason) {
  return "!\"invalid argument `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(reason) + "\"";
}

// Some rows work as pairs. For maxBytes, null and a missing key both mean no limit, while -1 and
// 1.5 are refused. A result with both Ok and Err is refused just like one with neither.
// local_write without path and data reports path, because it is read first.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandEdgeCases,
    ::testing::Values(
        EdgeCase{"local_scan", "{}",
                 refused("local_scan", "root", "command local_scan missing required key root")},
        EdgeCase{"read_dropped_file", R"({"path":"/f","maxBytes":null})", R"(="max none")"},
        EdgeCase{"read_dropped_file", R"({"path":"/f"})", R"(="max none")"},
        EdgeCase{"read_dropped_file", R"({"path":"/f","maxBytes":52428800})", R"(="max 52428800")"},
        EdgeCase{"read_dropped_file", R"({"path":"/f","maxBytes":-1})",
                 refused("read_dropped_file", "maxBytes", "expected a non-negative integer or null")},
        EdgeCase{"read_dropped_file", R"({"path":"/f","maxBytes":1.5})",
                 refused("read_dropped_file", "maxBytes", "expected a non-negative integer or null")},
        EdgeCase{"open_browser_window", R"({"url":"https://a.example/"})", R"(="https://a.example/ plain")"},
        EdgeCase{"open_browser_window", R"({"url":"https://a.example/","bare":false})", R"(="https://a.example/ plain")"},
        EdgeCase{"open_browser_window", R"({"url":"https://a.example/","bare":true})", R"(="https://a.example/ bare")"},
        EdgeCase{"local_write", R"({"root":"/r","path":"a","data":"text"})",
                 refused("local_write", "data", "expected an array of integers from 0 to 255")},
        EdgeCase{"local_write", R"({"root":"/r","path":"a","data":[]})", R"(="write a 0")"},
        EdgeCase{"local_write", R"({"root":"/r"})",
                 refused("local_write", "path", "command local_write missing required key path")},
        EdgeCase{"complete_app_link_request", R"({"requestId":"x","result":{"Ok":1,"Err":2}})",
                 refused("complete_app_link_request", "result",
                         "expected an object with exactly one member, \\\"Ok\\\" or \\\"Err\\\"")},
        EdgeCase{"complete_app_link_request", R"({"requestId":"x","result":{}})",
                 refused("complete_app_link_request", "result",
                         "expected an object with exactly one member, \\\"Ok\\\" or \\\"Err\\\"")},
        EdgeCase{"complete_app_link_request", R"({"requestId":"x","result":{"Err":{}}})", R"(="x Err")"}));

TEST(CommandEdgeCases, BytePayloadRefusesKeyedCommands) {
  FakeApp app;
  auto reply = std::make_shared<RecordingReply>();
  auto call = make_call("local_scan", "", reply);
  // These two bytes would spell an empty object as text, yet the expected reason speaks of a byte
  // payload and not of a missing key, so the payload is not parsed as JSON arguments.
  call.payload = std::vector<std::uint8_t>{'{', '}'};
  // local_scan runs on the calling thread, so its answer is there without a join.
  ASSERT_TRUE(stand_ins()(app, call));
  // at(0) throws if there is no answer, which fails the test cleanly. substr(1) below drops the !
  // mark, because the reply holds bare JSON.
  EXPECT_EQ(reply->answers().at(0).json,
            refused("local_scan", "root",
                    "expected a value for key root but the call used a byte payload")
                .substr(1));
}

}  // namespace
}  // namespace pollux::host
