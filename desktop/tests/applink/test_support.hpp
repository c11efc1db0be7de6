#pragma once
// Fakes for the broker: a clock moved by hand, a waiter whose waits end when the test says,
// and a main window that records the events it is sent.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/applink/broker_state.hpp"
#include "bridge/applink/commands.hpp"

namespace applink_test {
using namespace pollux::applink;
using namespace std::chrono_literals;

struct FakeClock {
  AppLinkTime now = AppLinkTime{} + 1000s;
  AppLinkClock clock() {
    return [this] { return now; };
  }
};

class FakeWaiter final : public AppLinkWaiter {
 public:
  struct Wait {
    std::optional<AppLinkReceiver> receiver;
    std::function<void(WaitOutcome)> done;
  };
  void wait(AppLinkReceiver receiver, std::function<void(WaitOutcome)> done) override {
    waits.push_back({std::move(receiver), std::move(done)});
  }
  // Ends a wait as the timer would: a ready channel gives its outcome, any other times out.
  void end(std::size_t index) {
    Wait& wait = waits.at(index);
    const WaitOutcome outcome = wait.receiver->poll();
    wait.receiver.reset();
    wait.done(outcome);
  }
  std::vector<Wait> waits;
};

struct FakeMain {
  bool present = true;
  std::vector<std::pair<std::string, std::string>> events;
  MainWindowNotifier notifier() {
    return [this](const std::string& event, const std::string& payload, std::function<void(bool)> delivered) {
      if (present) events.emplace_back(event, payload);
      delivered(present);
    };
  }
  std::string last_correlation_id() const {
    return nlohmann::json::parse(events.back().second).at("request_id").get<std::string>();
  }
};

// A broker with a fake clock and waiter, and app windows bound to their origins.
struct Broker {
  FakeClock time;
  FakeWaiter* waiter = new FakeWaiter;
  AppLinkBrokerState state{time.clock(), std::unique_ptr<AppLinkWaiter>(waiter)};
  FakeMain main;

  AppLinkCaller app(const std::string& id) {
    const std::string label = "app-webview-" + id;
    state.origins.bind(label, "https://" + id + ".apps.example/index.html");
    return {label, "https://" + id + ".apps.example"};
  }

  // Sends a request and keeps its eventual answer in `*answer`.
  void request(const AppLinkCaller& caller, const std::string& request_id, std::optional<AppLinkReply>* answer,
               nlohmann::json payload = nlohmann::json::object(), std::string action = "links.list") {
    request_app_link(caller, state, request_id, action, payload, main.notifier(),
                     [answer](AppLinkReply reply) { *answer = std::move(reply); });
  }
};

inline std::string error_text(const AppLinkReply& reply) { return reply.error().dump(); }
inline std::string message_of(const AppLinkReply& reply) { return reply.error().at("message").get<std::string>(); }
inline std::string message_of(const AppLinkError& error) { return error.message; }

}  // namespace applink_test
