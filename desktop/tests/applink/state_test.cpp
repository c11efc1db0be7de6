/*
 * Tests the state beneath the AppLink commands: the error objects, the correlation ids and two
 * locked maps, pending by request id and expired by correlation id. An entry enters pending on
 * insertion and leaves when its result is taken, when it is removed, or when a sweep finds it 120
 * s old and moves it to expired for another 120 s. A map is reached through the guard that lock()
 * returns, and tests keep that guard in a block where a later call needs the same map. Sweeps take
 * the time as an argument, so deadlines are reached without waiting.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <thread>

#include "bridge/applink/correlation_id.hpp"
#include "bridge/applink/sweeper.hpp"
#include "test_support.hpp"

namespace applink_test {
namespace {

// The id 42 is written as hex 2a, padded to sixteen digits. A plain broker error has no
// correlation_id member at all, while the pending and expired ones carry it so that the page can
// refer to the request.
TEST(AppLinkError, WritesItsMembersSortedAndCompact) {
  EXPECT_EQ(app_link_pending_error(format_app_link_correlation_id(42)).to_json().dump(),
            R"({"code":"APP_LINK_PENDING","correlation_id":"app-link-000000000000002a",)"
            R"("message":"AppLink 请求仍在处理中","status":202,"type":"app_link_broker_pending"})");
  EXPECT_EQ(app_link_expired_error("app-link-0000000000000001").to_json().dump(),
            R"({"code":"APP_LINK_EXPIRED","correlation_id":"app-link-0000000000000001",)"
            R"("message":"AppLink 请求已过期","status":410,"type":"app_link_broker_expired"})");
  EXPECT_EQ(app_link_error("APP_LINK_FORBIDDEN", "只有主窗口可以完成 AppLink 请求").to_json().dump(),
            R"({"code":"APP_LINK_FORBIDDEN","message":"只有主窗口可以完成 AppLink 请求",)"
            R"("status":400,"type":"app_link_broker_error"})");
}

// Each call uses the counter's current value and then advances it, so a counter starting at 1
// gives 1 and then 2.
TEST(AppLinkCorrelationId, CountsFromOneInSixteenHexDigits) {
  std::atomic<std::uint64_t> counter{1};
  auto first = next_app_link_correlation_id(counter);
  auto second = next_app_link_correlation_id(counter);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, "app-link-0000000000000001");
  EXPECT_EQ(*second, "app-link-0000000000000002");
  EXPECT_EQ(first->size(), 25u);
}

// The largest 64-bit value is kept as the mark of exhaustion, so the last id issued is one below
// it. The counter then stays there; wrapping round to 0 would start handing out ids that were
// already used.
TEST(AppLinkCorrelationId, IsExhaustedForGoodAfterTheLastValue) {
  std::atomic<std::uint64_t> counter{std::numeric_limits<std::uint64_t>::max() - 1};
  auto last = next_app_link_correlation_id(counter);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, "app-link-fffffffffffffffe");
  // Asked twice to show that a failed call does not move the counter on.
  for (int i = 0; i < 2; ++i) {
    auto exhausted = next_app_link_correlation_id(counter);
    ASSERT_FALSE(exhausted);
    EXPECT_EQ(exhausted.error().code, "APP_LINK_BROKER_FAILED");
    EXPECT_EQ(exhausted.error().message, "AppLink correlation generation 已耗尽");
  }
  EXPECT_EQ(counter.load(), std::numeric_limits<std::uint64_t>::max());
}

struct InsertCase {
  const char* name;
  int others_of_app_a;   // pending entries of app "a" before the insert
  int others_of_app_b;   // of app "b"
  const char* request_id;
  const char* app_id;
  const char* expected_code;  // nullptr: accepted
  const char* expected_message;
};

class AppLinkInsert : public ::testing::TestWithParam<InsertCase> {};

// Fills the pending map with the given numbers of entries and then tries one more insertion under
// a global limit of 128 and a limit of 16 for each app.
TEST_P(AppLinkInsert, ChecksDuplicatesThenTheLimits) {
  const InsertCase& c = GetParam();
  Broker broker;
  // Holds the receivers so that the filled entries keep a live waiting side during the test.
  std::vector<AppLinkReceiver> keep;
  // Runs on across apps, so the request ids r0, r1 and so on stay unique, and r0 belongs to app a
  // whenever that app has entries.
  int serial = 0;
  auto add = [&](const std::string& app, int count) {
    for (int i = 0; i < count; ++i, ++serial) {
      auto rx = insert_app_link_pending(broker.state, "r" + std::to_string(serial), app,
                                        format_app_link_correlation_id(1000 + serial), 128, 16);
      ASSERT_TRUE(rx) << rx.error().message;
      keep.push_back(std::move(rx).value());
    }
  };
  add("a", c.others_of_app_a);
  // Spreads the other entries over several app names, 16 to each, or the per-app limit would
  // refuse the setup itself. For 112 that makes seven apps, from b0 to b96.
  for (int filled = 0; filled < c.others_of_app_b; filled += 16) {
    add("b" + std::to_string(filled), std::min(16, c.others_of_app_b - filled));
  }
  // ff is 255, below the ids from 1000 upwards used for the filling, so a correlation id clash
  // cannot be the reason for a refusal.
  auto inserted = insert_app_link_pending(broker.state, c.request_id, c.app_id, "app-link-00000000000000ff", 128, 16);
  if (!c.expected_code) {
    EXPECT_TRUE(inserted) << inserted.error().message;
    return;
  }
  ASSERT_FALSE(inserted);
  EXPECT_EQ(inserted.error().code, c.expected_code);
  EXPECT_EQ(inserted.error().message, c.expected_message);
}

// 15 + 112 = 127 leaves room for one more, and 16 + 112 = 128 does not. An app with 16 entries
// blocks itself but not app c. Request ids are unique across apps, so c cannot reuse r0. In the
// last row both limits are reached as well, and the duplicate is still what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Table, AppLinkInsert,
    ::testing::Values(
        InsertCase{"global127", 15, 112, "new", "z", nullptr, nullptr},
        InsertCase{"global128", 16, 112, "new", "z", "APP_LINK_PENDING_LIMIT", "AppLink 全局 pending 请求已达上限"},
        InsertCase{"perApp15", 15, 0, "new", "a", nullptr, nullptr},
        InsertCase{"perApp16", 16, 0, "new", "a", "APP_LINK_PENDING_LIMIT", "当前应用 AppLink pending 请求已达上限"},
        InsertCase{"otherAppBeside16", 16, 0, "new", "c", nullptr, nullptr},
        InsertCase{"duplicateOfOtherApp", 1, 0, "r0", "c", "APP_LINK_DUPLICATE_REQUEST", "AppLink request_id 已存在"},
        InsertCase{"duplicateBeforeLimits", 16, 112, "r0", "a", "APP_LINK_DUPLICATE_REQUEST", "AppLink request_id 已存在"}),
    [](const auto& info) { return std::string(info.param.name); });

// Different request ids and apps do not help: query finds a request by its correlation id, so two
// entries with the same one could not be told apart.
TEST(AppLinkInsertCollision, RefusesACorrelationIdInUse) {
  Broker broker;
  auto first = insert_app_link_pending(broker.state, "one", "a", "app-link-0000000000000007", 128, 16);
  ASSERT_TRUE(first);
  auto second = insert_app_link_pending(broker.state, "two", "b", "app-link-0000000000000007", 128, 16);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, "APP_LINK_BROKER_FAILED");
  EXPECT_EQ(second.error().message, "AppLink correlation_id 冲突");
}

// A completion can be stored just as the wait runs out. The result is then delivered and the entry
// removed, rather than the page being told that the request is still pending.
TEST(AppLinkTake, AStoredResultWinsOverATimedOutWait) {
  Broker broker;
  auto rx = insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16);
  ASSERT_TRUE(rx);
  {
    // The guard sits in its own block because the call that follows has to lock the same map.
    auto pending = broker.state.pending->lock();
    pending->at("r").result = AppLinkCompletion{true, {{"b", 1}, {"a", 2}}};
  }
  auto taken = take_app_link_result(*broker.state.pending, "r", "app-link-0000000000000001", WaitOutcome::TimedOut);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->dump(), R"({"a":2,"b":1})");
  EXPECT_TRUE(broker.state.pending->lock()->empty());
}

struct TakeCase {
  const char* name;
  WaitOutcome outcome;
  const char* asked_correlation_id;
  const char* expected_message;
  bool entry_stays;
};

class AppLinkTakeTable : public ::testing::TestWithParam<TakeCase> {};

TEST_P(AppLinkTakeTable, AnswersByOutcomeWithoutAResult) {
  const TakeCase& c = GetParam();
  Broker broker;
  auto rx = insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16);
  ASSERT_TRUE(rx);
  // No result is stored in any row, so the outcome and the correlation id decide the answer.
  auto taken = take_app_link_result(*broker.state.pending, "r", c.asked_correlation_id, c.outcome);
  ASSERT_FALSE(taken);
  EXPECT_EQ(message_of(taken), c.expected_message);
  auto pending = broker.state.pending->lock();
  EXPECT_EQ(pending->contains("r"), c.entry_stays);
  // The page needs this id to query for the result later.
  if (taken.error().at("code") == "APP_LINK_PENDING") {
    EXPECT_EQ(taken.error().at("correlation_id"), "app-link-0000000000000001");
  }
}

// A timeout keeps the entry so that a late completion still has somewhere to go. A signal without
// a result counts as a closed channel, and the entry is dropped. When the correlation id differs,
// the entry under this request id belongs to another generation and must be left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, AppLinkTakeTable,
    ::testing::Values(
        TakeCase{"timedOut", WaitOutcome::TimedOut, "app-link-0000000000000001", "AppLink 请求仍在处理中", true},
        TakeCase{"signalled", WaitOutcome::Signalled, "app-link-0000000000000001", "AppLink 宿主响应通道已关闭", false},
        TakeCase{"closed", WaitOutcome::Closed, "app-link-0000000000000001", "AppLink 宿主响应通道已关闭", false},
        TakeCase{"newerGeneration", WaitOutcome::TimedOut, "app-link-0000000000000002", "AppLink pending generation 已变化", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppLinkTake, TimedOutWaitDropsTheResponderButKeepsTheEntry) {
  Broker broker;
  auto rx = insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16);
  ASSERT_TRUE(rx);
  // The returned error is covered by the table above; this test is about what happens to the
  // entry.
  take_app_link_result(*broker.state.pending, "r", "app-link-0000000000000001", WaitOutcome::TimedOut);
  auto pending = broker.state.pending->lock();
  EXPECT_FALSE(pending->at("r").responder.has_value());
  // With its responder gone, the receiver sees the channel as closed rather than still waiting.
  EXPECT_EQ(rx->poll(), WaitOutcome::Closed);
}

// Even a signalled wait gets not-found when the entry is no longer there.
TEST(AppLinkTake, MissingEntryIsNotFound) {
  Broker broker;
  auto taken = take_app_link_result(*broker.state.pending, "r", "app-link-0000000000000001", WaitOutcome::Signalled);
  ASSERT_FALSE(taken);
  EXPECT_EQ(message_of(taken), "AppLink pending 请求不存在");
  EXPECT_EQ(taken.error().at("code"), "APP_LINK_REQUEST_NOT_FOUND");
}

// The request id alone is not enough to remove an entry, since it may have been reused; the
// correlation id must match too. The return value tells whether something was removed, so
// repeating the call gives false.
TEST(AppLinkRemove, RemovesOnlyTheSameGeneration) {
  Broker broker;
  // The receiver is discarded at once, and the entry stays in the map all the same.
  ASSERT_TRUE(insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16));
  EXPECT_FALSE(remove_app_link_pending(*broker.state.pending, "r", "app-link-0000000000000009"));
  EXPECT_TRUE(remove_app_link_pending(*broker.state.pending, "r", "app-link-0000000000000001"));
  EXPECT_FALSE(remove_app_link_pending(*broker.state.pending, "r", "app-link-0000000000000001"));
}

// Both limits are inclusive. The entry is still pending 1 ms before 120 s and has moved at 120 s;
// its expired record is still there 1 ms before 240 s and is gone at 240 s.
TEST(AppLinkSweep, MovesAtTheDeadlineAndPrunesAtExpiry) {
  Broker broker;
  ASSERT_TRUE(insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16));
  const AppLinkTime inserted = broker.time.now;

  sweep_expired_app_links(broker.state, inserted + 120s - 1ms);
  EXPECT_EQ(broker.state.pending->lock()->size(), 1u);

  sweep_expired_app_links(broker.state, inserted + 120s);
  EXPECT_TRUE(broker.state.pending->lock()->empty());
  {
    auto expired = broker.state.expired->lock();
    ASSERT_TRUE(expired->contains("app-link-0000000000000001"));
    EXPECT_EQ(expired->at("app-link-0000000000000001").expires_at, inserted + 240s);
    EXPECT_EQ(expired->at("app-link-0000000000000001").app_id, "a");
  }
  sweep_expired_app_links(broker.state, inserted + 240s - 1ms);
  EXPECT_EQ(broker.state.expired->lock()->size(), 1u);
  sweep_expired_app_links(broker.state, inserted + 240s);
  EXPECT_TRUE(broker.state.expired->lock()->empty());
}

// A result that was not collected in time does not save the request: the sweep moves the entry and
// the value is lost with it. Dropping the responder closes the channel, so a waiter does not stay
// blocked.
TEST(AppLinkSweep, AMovedRequestClosesItsWaitAndLosesItsResult) {
  Broker broker;
  auto rx = insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16);
  ASSERT_TRUE(rx);
  broker.state.pending->lock()->at("r").result = AppLinkCompletion{true, 1};
  sweep_expired_app_links(broker.state, broker.time.now + 120s);
  EXPECT_EQ(rx->poll(), WaitOutcome::Closed);
  EXPECT_TRUE(broker.state.pending->lock()->empty());
}

TEST(AppLinkSweep, EvictsTheEarliestExpiryWhenFullAfterPruning) {
  Broker broker;
  {
    auto expired = broker.state.expired->lock();
    // Record i expires at 10 + i seconds. A sweep at 120 s prunes i from 0 to 110, which is 111
    // records; the 17 left and the newly moved request make 18.
    for (int i = 0; i < 128; ++i) {
      (*expired)[format_app_link_correlation_id(100 + i)] = AppLinkExpired{"a", broker.time.now + 10s + std::chrono::seconds(i)};
    }
  }
  ASSERT_TRUE(insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16));
  sweep_expired_app_links(broker.state, broker.time.now + 120s);  // prunes the first 111
  EXPECT_EQ(broker.state.expired->lock()->size(), 18u);

  // Here the first record expires at 200 s, so a sweep at 120 s prunes nothing and the map is
  // still full at 128. Room is made by evicting the earliest expiry, id 100, and the moved request
  // brings the size back to 128.
  Broker full;
  {
    auto expired = full.state.expired->lock();
    for (int i = 0; i < 128; ++i) {
      (*expired)[format_app_link_correlation_id(100 + i)] = AppLinkExpired{"a", full.time.now + 200s + std::chrono::seconds(i)};
    }
  }
  ASSERT_TRUE(insert_app_link_pending(full.state, "r", "a", "app-link-0000000000000001", 128, 16));
  full.time.now += 120s;
  sweep_expired_app_links(full.state, full.time.now);
  auto expired = full.state.expired->lock();
  EXPECT_EQ(expired->size(), 128u);
  EXPECT_FALSE(expired->contains(format_app_link_correlation_id(100)));
  EXPECT_TRUE(expired->contains(format_app_link_correlation_id(101)));
  EXPECT_TRUE(expired->contains("app-link-0000000000000001"));
}

// Breaks a map the way a failing operation would: an exception leaves while the lock is held.
template <class Map>
void break_map(Map& map) {
  try {
    // A named guard, so that it is still alive at the throw and is destroyed while the exception
    // unwinds; that is what marks the map as broken. The exception is caught here so that the test
    // can go on.
    auto guard = map.lock();
    throw std::runtime_error("fault while holding the lock");
  } catch (const std::runtime_error&) {
  }
}

// After a fault the contents of pending can't be relied on, so an insertion is refused with an
// error and the sweep leaves the map as it is, even an hour later. The map can still be locked,
// and broken() on the guard tells its state.
TEST(AppLinkBrokenMark, ABrokenPendingMapStopsInsertionAndTheSweep) {
  Broker broker;
  ASSERT_TRUE(insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16));
  break_map(*broker.state.pending);
  auto inserted = insert_app_link_pending(broker.state, "s", "a", "app-link-0000000000000002", 128, 16);
  ASSERT_FALSE(inserted);
  EXPECT_EQ(inserted.error().message, "AppLink pending 状态不可用");
  sweep_expired_app_links(broker.state, broker.time.now + 1h);
  auto pending = broker.state.pending->lock();
  EXPECT_TRUE(pending.broken());
  EXPECT_EQ(pending->size(), 1u);  // the overdue entry stays where it is
}

// The other way round, a broken expired map does not hold up the sweep: the overdue request still
// leaves pending, but no record of it is kept.
TEST(AppLinkBrokenMark, ABrokenExpiredMapDropsMovedRequests) {
  Broker broker;
  ASSERT_TRUE(insert_app_link_pending(broker.state, "r", "a", "app-link-0000000000000001", 128, 16));
  break_map(*broker.state.expired);
  sweep_expired_app_links(broker.state, broker.time.now + 120s);
  EXPECT_TRUE(broker.state.pending->lock()->empty());
  EXPECT_TRUE(broker.state.expired->lock()->empty());
}

// Runs the sweeper loop on a real thread and shows both that it sweeps and that it ends when the
// state is destroyed.
TEST(AppLinkSweeper, SweepsAndEndsOnceTheStateIsGone) {
  FakeClock time;
  auto state = std::make_unique<AppLinkBrokerState>(time.clock(), std::make_unique<FakeWaiter>());
  ASSERT_TRUE(insert_app_link_pending(*state, "r", "a", "app-link-0000000000000001", 128, 16));
  time.now += 120s;
  // Atomic because the sweeper thread reads it. The clock is moved past the deadline before the
  // thread starts, so its first sweep already finds the entry overdue.
  std::atomic<AppLinkTime> now{time.now};
  // The thread gets weak pointers so that it does not keep the maps alive. The clock lambda refers
  // to a local variable, which has to outlive the thread; the join below sees to that.
  std::thread sweeper(run_app_link_sweeper, std::weak_ptr(state->pending), std::weak_ptr(state->expired),
                      [&now] { return now.load(); }, 1ms);
  // Polls the effect, never the time it took.
  while (!state->expired->lock()->contains("app-link-0000000000000001")) std::this_thread::yield();
  // Drops the owning references to both maps, after which the weak pointers can no longer be
  // locked and the loop has its signal to stop.
  state.reset();
  sweeper.join();  // returns only because the thread ended by itself
  SUCCEED();
}

// The test can't join this thread, so it checks ownership instead: once the state is reset, the
// pending map must be gone, which a strong reference held by the sweeper would prevent.
TEST(AppLinkSweeper, StartsDetachedWithWeakReferencesOnly) {
  auto state = std::make_unique<AppLinkBrokerState>(AppLinkClock{}, std::make_unique<FakeWaiter>());
  ASSERT_TRUE(start_app_link_sweeper(*state));
  std::weak_ptr pending = state->pending;
  state.reset();
  EXPECT_TRUE(pending.expired());
}

}  // namespace
}  // namespace applink_test
