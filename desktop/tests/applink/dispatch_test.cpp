// The AppLink rows of the real command table, driven as the framework would.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "bridge/applink/broker_state.hpp"
#include "fake_app.hpp"
#include "host/commands.hpp"

namespace applink_test {
namespace {
using pollux::testing::Answer;
using pollux::testing::RecordingReply;

// An app whose main window records the events it is sent.
class AppWithMain : public pollux::testing::FakeApp {
 public:
  // Returns false for a label other than main, as when no such window exists. The event is stored
  // under the lock before waiters are woken, so first_event finds it when it looks.
  bool emit_to(const std::string& label, const std::string& event, const std::string& payload) override {
    if (label != "main") return false;
    std::lock_guard lock(mutex_);
    events_.emplace_back(event, payload);
    changed_.notify_all();
    return true;
  }
  // Blocks until an event has been recorded and returns a copy without removing it. The predicate
  // also covers an event that came before the call. There is no time limit.
  std::pair<std::string, std::string> first_event() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !events_.empty(); });
    return events_.front();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::string, std::string>> events_;
};

// Sends one command through the real handler and expects it to be recognised. The reply is shared
// with the invocation because an answer may come after this function has returned.
std::shared_ptr<RecordingReply> call(webhost::App& app, const std::string& command, const std::string& args,
                                     const std::string& window, const std::string& origin) {
  auto reply = std::make_shared<RecordingReply>();
  webhost::Invocation invocation{command, args, window, origin, reply};
  EXPECT_TRUE(pollux::host::invoke_handler()(app, invocation));
  return reply;
}

TEST(AppLinkDispatch, ARequestFromAnAppWindowIsAnsweredByMain) {
  AppWithMain app;
  auto broker = std::make_shared<pollux::applink::AppLinkBrokerState>();
  // Bound with a full URL, while the sender below gives a bare origin; they match because the path
  // does not count.
  broker->origins.bind("app-webview-notes", "https://notes.example/app/");
  app.manage(broker);

  auto request = call(app, "request_app_link", R"({"requestId":"qal1","action":"links.list","payload":{"b":1,"a":[]}})",
                      "app-webview-notes", "https://notes.example");
  // Waits for the request to reach the main window. Reading the request's own reply here instead
  // would wait for an answer that depends on the completion below.
  const auto [event, payload] = app.first_event();
  EXPECT_EQ(event, "app-link://request");
  const auto id = nlohmann::json::parse(payload).at("request_id").get<std::string>();
  EXPECT_EQ(payload, R"({"request_id":")" + id + R"(","app_id":"notes","action":"links.list","payload":{"a":[],"b":1}})");

  // The id can be spliced in without escaping, since it is made of letters, digits and hyphens.
  auto done = call(app, "complete_app_link_request", R"({"requestId":")" + id + R"(","result":{"Ok":{"z":0,"k":"v"}}})",
                   "main", "pollux://localhost");
  EXPECT_EQ(done->first().json, "null");
  const Answer answer = request->first();
  EXPECT_EQ(answer.kind, Answer::Json);
  // The page receives the value inside Ok, without the wrapper and with its members sorted.
  EXPECT_EQ(answer.json, R"({"k":"v","z":0})");
  // Joined before the app and the broker go out of scope.
  app.join_tasks();
}

// No completion is sent, so the reply has to come from the failed notification itself. The null
// payload is accepted, since the error concerns the missing window.
TEST(AppLinkDispatch, WithoutAMainWindowTheRequestIsRejectedAtOnce) {
  pollux::testing::FakeApp app;  // emit_to finds no window
  auto broker = std::make_shared<pollux::applink::AppLinkBrokerState>();
  broker->origins.bind("app-webview-notes", "https://notes.example/");
  app.manage(broker);
  auto request = call(app, "request_app_link", R"({"requestId":"qal1","action":"a","payload":null})",
                      "app-webview-notes", "https://notes.example");
  const Answer answer = request->first();
  EXPECT_EQ(answer.kind, Answer::Rejected);
  EXPECT_EQ(answer.json, R"({"code":"APP_LINK_BROKER_FAILED","message":"无法通知 AppLink 宿主: no window labelled main",)"
                         R"("status":400,"type":"app_link_broker_error"})");
  app.join_tasks();
}

}  // namespace
}  // namespace applink_test
