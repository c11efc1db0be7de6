// The two commands as the dispatcher calls them: answers in the reply forms.
#include "host/update/commands.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

namespace pollux::update {
namespace {

// Keeps each answer as one string, with the kind in front, so a test can check both how a command
// replied and how often.
class RecordingReply final : public webhost::Reply {
 public:
  void resolve_json(std::string json) override { record("resolve " + json); }
  void resolve_bytes(std::vector<std::uint8_t>) override { record("bytes"); }
  void reject_json(std::string json) override { record("reject " + json); }
  std::vector<std::string> answers;

 private:
  void record(std::string answer) {
    // Replies may come from another thread, so additions to the list are serialised.
    std::lock_guard lock(mutex_);
    answers.push_back(std::move(answer));
  }
  std::mutex mutex_;
};

// An application with a real configuration and little else: window calls do nothing, and state is
// dropped when put and null when asked for. Events and exit requests are recorded so that a test
// can show there were none.
class ConfigOnlyApp final : public webhost::App {
 public:
  explicit ConfigOnlyApp(std::vector<std::string> endpoints) {
    config_.identity = {"Quillmar", "2.2.3", "test.quillmar.app"};
    config_.plugin_settings_json = nlohmann::json{{"updater", {{"endpoints", endpoints}, {"pubkey", "cHVi"}}}}.dump();
  }
  const webhost::AppConfig& config() const override { return config_; }
  // Keeps the name and drops the payload, since the test needs to know just whether an event was
  // sent.
  void emit(const std::string& event, const std::string&) override { events.push_back(event); }
  bool emit_to(const std::string&, const std::string&, const std::string&) override { return false; }
  webhost::Result<void> create_window(const webhost::WindowSpec&) override { return {}; }
  bool has_window(const std::string&) const override { return false; }
  bool focus_window(const std::string&) override { return false; }
  bool navigate_window(const std::string&, const std::string&) override { return false; }
  bool set_decorations(const std::string&, bool) override { return false; }
  void run_on_main(std::function<void()> fn) override { fn(); }
  // Runs the task on the spot, so the reply is complete when install_update returns and the test
  // need not wait.
  void spawn_task(std::function<void()> fn) override { fn(); }
  void exit(int code) override { exits.push_back(code); }
  std::filesystem::path resource_dir() const override { return {}; }

  std::vector<std::string> events;
  std::vector<int> exits;

 protected:
  void put_state(std::type_index, std::shared_ptr<void>) override {}
  std::shared_ptr<void> get_state(std::type_index) override { return nullptr; }

 private:
  webhost::AppConfig config_;
};

// A closed loopback port: the request fails without leaving the machine.
const std::string kClosedEndpoint = "https://127.0.0.1:1/api/v1/update/quillmar/pro-client/latest.json";

// Sends the same bad input through both commands and expects the same text from each. A failed
// install must answer exactly once, emit no event and not end the application.
TEST(UpdateCommands, FailuresAreAnsweredAsTextsWithoutEvents) {
  const struct {
    std::vector<std::string> endpoints;
    std::optional<std::string> account_id;
    // Compared as a prefix because the transport error goes on with details that depend on the
    // system.
    std::string expected_prefix;
  } cases[] = {
      {{}, std::nullopt, "reject \"Updater does not have any endpoints set.\""},
      {{kClosedEndpoint}, "4\n2", "reject \"failed to parse header value\""},
      {{kClosedEndpoint}, std::nullopt, "reject \"error sending request for url (" + kClosedEndpoint + "): "},
  };
  for (const auto& c : cases) {
    ConfigOnlyApp app(c.endpoints);
    const auto checked = check_update(std::nullopt, c.account_id, std::nullopt, app);
    ASSERT_FALSE(checked);
    // check_update returns its error as plain text, so it is put into the quoted JSON form here to
    // share the expected value with the reply of install_update.
    const std::string check_answer = "reject " + nlohmann::json(checked.error()).dump();
    EXPECT_TRUE(check_answer.starts_with(c.expected_prefix)) << check_answer;

    auto reply = std::make_shared<RecordingReply>();
    install_update(std::nullopt, c.account_id, std::nullopt, app, reply);
    ASSERT_EQ(reply->answers.size(), 1u);
    EXPECT_TRUE(reply->answers[0].starts_with(c.expected_prefix)) << reply->answers[0];
    EXPECT_TRUE(app.events.empty());
    EXPECT_TRUE(app.exits.empty());
  }
}

}  // namespace
}  // namespace pollux::update
