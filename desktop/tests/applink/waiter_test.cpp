/*
 * Exercises the one-shot channel that carries an answer signal, the timer-backed waiter that
 * listens on it, and the broker calls built on both. The channel tests run on one thread and read
 * outcomes directly. The waiter tests get theirs through callbacks on another thread, so results
 * are gathered under a mutex and awaited with a condition variable. The last two tests drive whole
 * requests: one completes 128 pending requests through the main window's events, the other lets
 * requests, completions, queries and sweeps race and then counts the answers.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "bridge/applink/waiter.hpp"
#include "test_support.hpp"

namespace applink_test {
namespace {

// Collects outcomes from the waiter's thread.
struct Outcomes {
  // Guards seen, which the sink writes on the waiter's thread while the test thread reads it.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<WaitOutcome> seen;

  // The returned function keeps a pointer to this object, so the object must outlive each wait
  // that was given it.
  std::function<void(WaitOutcome)> sink() {
    return [this](WaitOutcome outcome) {
      std::lock_guard lock(mutex);
      seen.push_back(outcome);
      changed.notify_all();
    };
  }
  // Blocks until at least count outcomes have come, counted from the object's creation and not
  // from the previous call, and returns a copy of them all. It has no deadline of its own.
  std::vector<WaitOutcome> await(std::size_t count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return seen.size() >= count; });
    return seen;
  }
};

TEST(AppLinkChannel, ReportsSignalledClosedOrNotYet) {
  auto [tx, rx] = make_app_link_channel();
  EXPECT_EQ(rx.poll(), WaitOutcome::TimedOut);
  EXPECT_TRUE(tx.send());
  EXPECT_EQ(rx.poll(), WaitOutcome::Signalled);

  // A moved-from tx2 stays in scope until the test ends, so the sender is moved into an inner
  // block whose end destroys it. That destruction is what the receiver sees as Closed.
  auto [tx2, rx2] = make_app_link_channel();
  { AppLinkResponder dropped = std::move(tx2); }
  EXPECT_EQ(rx2.poll(), WaitOutcome::Closed);

  auto [tx3, rx3] = make_app_link_channel();
  { AppLinkReceiver gone = std::move(rx3); }
  // With the receiver destroyed there is nobody to wake, and send says so by returning false.
  EXPECT_FALSE(tx3.send());
}

TEST(AppLinkChannel, CallsReadyOnceWhenSignalledOrAtOnceWhenAlreadyReady) {
  auto [tx, rx] = make_app_link_channel();
  int calls = 0;
  // Registered before the signal, the callback must wait for it; the second send below must not
  // run it again.
  rx.on_ready([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  tx.send();
  tx.send();
  EXPECT_EQ(calls, 1);
  int late = 0;
  // The channel is already signalled, so the callback runs inside this call and late is 1 as soon
  // as it returns.
  rx.on_ready([&] { ++late; });
  EXPECT_EQ(late, 1);
}

TEST(AsioAppLinkWaiter, TimesOutOrWakesWithoutHoldingTheCaller) {
  AsioAppLinkWaiter waiter(std::chrono::milliseconds(20));
  Outcomes outcomes;
  // quiet_tx has to stay alive through the wait: if it were dropped, the outcome would be Closed
  // and not TimedOut.
  auto [quiet_tx, quiet_rx] = make_app_link_channel();
  waiter.wait(std::move(quiet_rx), outcomes.sink());
  EXPECT_EQ(outcomes.await(1), std::vector<WaitOutcome>{WaitOutcome::TimedOut});

  // With a 30 s limit, a quick outcome here comes from the channel and not from the timer.
  AsioAppLinkWaiter long_waiter(kAppLinkWaitLimit);
  Outcomes woken;
  auto [tx, rx] = make_app_link_channel();
  long_waiter.wait(std::move(rx), woken.sink());
  tx.send();
  EXPECT_EQ(woken.await(1), std::vector<WaitOutcome>{WaitOutcome::Signalled});
  auto [closing_tx, closing_rx] = make_app_link_channel();
  long_waiter.wait(std::move(closing_rx), woken.sink());
  { AppLinkResponder dropped = std::move(closing_tx); }
  // Index 1 is the second outcome; index 0 is still the Signalled one from the wait before.
  EXPECT_EQ(woken.await(2)[1], WaitOutcome::Closed);
}

TEST(AsioAppLinkWaiter, DefaultsToThirtySeconds) { EXPECT_EQ(kAppLinkWaitLimit, std::chrono::seconds(30)); }

// 128 requests wait at once with the production waiter while the calling thread, standing
// for a task worker, is never held: every call returns before any is answered.
TEST(AppLinkRequest, OneHundredTwentyEightWaitsHoldNoCaller) {
  AppLinkBrokerState state;  // monotonic clock, 30 s timer waits
  FakeMain main;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<AppLinkReply> answers;
  std::vector<AppLinkCaller> callers;
  for (int app = 0; app < 8; ++app) {
    const std::string id = "app" + std::to_string(app);
    state.origins.bind("app-webview-" + id, "https://" + id + ".example/");
    callers.push_back({"app-webview-" + id, "https://" + id + ".example"});
  }
  // Requests go round the eight apps, 16 to each, and carry i as payload so that the answers can
  // be added up later.
  for (int i = 0; i < 128; ++i) {
    request_app_link(callers[i % 8], state, "page-" + std::to_string(i), "act", i, main.notifier(),
                     [&](AppLinkReply reply) {
                       std::lock_guard lock(mutex);
                       answers.push_back(std::move(reply));
                       changed.notify_all();
                     });
  }
  {
    // Answers may arrive on another thread, so even this check for none takes the lock.
    std::lock_guard lock(mutex);
    EXPECT_TRUE(answers.empty());
  }
  ASSERT_EQ(main.events.size(), 128u);
  for (const auto& [event, payload] : main.events) {
    const auto parsed = nlohmann::json::parse(payload);
    // Plays the main window's part: it takes the correlation id from the recorded event and echoes
    // the payload back as the successful result.
    ASSERT_TRUE(complete_app_link_request({"main", ""}, state, parsed.at("request_id"), {true, parsed.at("payload")}));
  }
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return answers.size() == 128; });
  int sum = 0;
  for (const auto& answer : answers) {
    ASSERT_TRUE(answer);
    sum += answer->get<int>();
  }
  // Each payload from 0 to 127 must come back once, which adds up to 8128; a lost or repeated
  // answer would change the sum.
  EXPECT_EQ(sum, 127 * 128 / 2);
}

// Requests, completions, queries and the sweeper at once (run under a thread sanitizer too).
TEST(AppLinkConcurrency, RequestsCompletionsQueriesAndSweepsInterleave) {
  // The 5 ms wait lets requests time out while the other threads are still at work, so both ways
  // of ending a wait are in play.
  auto state = std::make_shared<AppLinkBrokerState>(AppLinkClock{}, std::make_unique<AsioAppLinkWaiter>(std::chrono::milliseconds(5)));
  const MainWindowNotifier notify = [](const std::string&, const std::string&, std::function<void(bool)> delivered) {
    delivered(true);
  };
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    const std::string id = "app" + std::to_string(t);
    state->origins.bind("app-webview-" + id, "https://" + id + ".example/");
    // t and id change or end with each loop pass and are copied; the rest is shared by reference,
    // and outlives the threads because they are joined below.
    threads.emplace_back([&, t, id] {
      const AppLinkCaller caller{"app-webview-" + id, "https://" + id + ".example"};
      for (int i = 0; i < 200; ++i) {
        request_app_link(caller, *state, id + "-" + std::to_string(i), "act", i, notify,
                         [&](AppLinkReply) { ++answered; });
        // Asks about ten fixed ids, ending in 0 to 9, and ignores the result: the call is here for
        // the access to shared state.
        query_app_link_request(caller, *state, "app-link-000000000000000" + std::to_string(i % 10));
      }
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < 2000; ++i) {
      // Tries the ids numbered 1000 to 2999, padded to 16 digits, whether or not such a request is
      // waiting.
      complete_app_link_request({"main", ""}, *state, "app-link-" + std::string(12, '0') + std::to_string(1000 + i % 9000),
                                {true, i});
      // On every third pass the sweeper is told that it is 121 s later than it is; on the others
      // it gets the present time.
      sweep_expired_app_links(*state, std::chrono::steady_clock::now() + std::chrono::seconds(i % 3 == 0 ? 121 : 0));
    }
  });
  for (auto& thread : threads) thread.join();
  while (answered.load() < 800) std::this_thread::yield();
  // Four threads with 200 requests each make 800 answers, whether completed, timed out, swept or
  // refused.
  EXPECT_EQ(answered.load(), 800);
}

}  // namespace
}  // namespace applink_test
