// The table-driven dispatcher with a fake application: claiming, threads, reading order,
// once-only answers and contained failures.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/command.hpp"
#include "fake_app.hpp"

namespace pollux::core {
namespace {

using testing::Answer;
using testing::FakeApp;
using testing::make_call;
using testing::RecordingReply;

// Collects thread ids in the order the bodies ran. The mutex covers note() alone, so tests read
// ids directly only after join_tasks() has ended the threads that write to it.
struct ThreadLog {
  std::mutex mutex;
  std::vector<std::thread::id> ids;
  void note() {
    std::lock_guard lock(mutex);
    ids.push_back(std::this_thread::get_id());
  }
};

struct Counter {
  std::atomic<int> value{0};
};

class DispatcherTest : public ::testing::Test {
 protected:
  Dispatcher make(std::vector<CommandSpec> table) { return Dispatcher(std::move(table)); }

  // Dispatches one call and returns its answers once every task has finished.
  std::vector<Answer> call(const Dispatcher& dispatcher, std::string command, std::string args,
                           bool* claimed = nullptr, std::string window = "main") {
    // A fresh reply for each call keeps the returned answers apart from those of earlier calls in
    // the same test.
    auto reply = std::make_shared<RecordingReply>();
    auto invocation = make_call(std::move(command), std::move(args), reply, std::move(window));
    const bool handled = dispatcher(app, invocation);
    if (claimed) *claimed = handled;
    // The join has to come before answers() is read, or an answer from a task could still be on
    // its way. For commands that run on the calling thread there is nothing to wait for.
    app.join_tasks();
    return reply->answers();
  }

  FakeApp app;
  ThreadLog threads;
};

TEST_F(DispatcherTest, MainCommandsRunOnTheCallingThreadAndTasksElsewhere) {
  // Both rows share this body, so the Runs value is the only thing that can make the recorded
  // threads differ.
  auto body = [this] { threads.note(); };
  const auto dispatcher = make({{"on_main", Runs::Main, command(body)},
                                {"as_task", Runs::Task, command(body)}});
  EXPECT_EQ(call(dispatcher, "on_main", "{}").size(), 1u);
  EXPECT_EQ(call(dispatcher, "as_task", "{}").size(), 1u);
  // Stops the test before the indexing below if a body did not run. Because call() joins before it
  // returns, ids[0] belongs to on_main and ids[1] to as_task.
  ASSERT_EQ(threads.ids.size(), 2u);
  EXPECT_EQ(threads.ids[0], std::this_thread::get_id());
  EXPECT_NE(threads.ids[1], std::this_thread::get_id());
}

// Blocking file work leaves the main thread yet keeps the order of the calls: a write issued
// after another lands after it.
TEST_F(DispatcherTest, FileLaneCommandsRunOffTheCallingThreadOneAtATimeInCallOrder) {
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  auto body = [&](std::optional<std::uint64_t> n) {
    // fetch_add returns the count from before the increment, so anything other than 0 means
    // another body is still between here and the fetch_sub below.
    if (running.fetch_add(1) != 0) overlapped = true;
    threads.note();
    // Yielding keeps each body open for longer, which gives a second body the chance to start and
    // set overlapped if the lane allowed it.
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    {
      std::lock_guard lock(mutex);
      // Every call below passes n, so the optional holds a value when it is dereferenced.
      order.push_back(static_cast<int>(*n));
    }
    running.fetch_sub(1);
  };
  const auto dispatcher = make({{"write", Runs::FileLane, command(body, arg::OptionalU64{"n"})}});
  constexpr int kCalls = 40;
  // The fixture's call() would join after each command and so force the order by itself. This test
  // dispatches all 40 calls first and keeps one reply for each.
  std::vector<std::shared_ptr<RecordingReply>> replies;
  for (int n = 0; n < kCalls; ++n) {
    replies.push_back(std::make_shared<RecordingReply>());
    auto invocation = make_call("write", "{\"n\":" + std::to_string(n) + "}", replies.back());
    EXPECT_TRUE(dispatcher(app, invocation));
  }
  // The bodies write to order, overlapped and threads through references to this test, so the join
  // must come before the checks that read them.
  app.join_tasks();
  std::vector<int> expected(kCalls);
  for (int n = 0; n < kCalls; ++n) expected[n] = n;
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(overlapped);
  for (const auto& id : threads.ids) EXPECT_NE(id, std::this_thread::get_id());
  for (const auto& reply : replies) EXPECT_EQ(reply->answers().size(), 1u);
}

// Lookup is exact: other case, a trailing space, a mere prefix and the empty name all miss. A row
// whose command is empty counts as a miss too, although its name matches.
TEST_F(DispatcherTest, UnknownNamesAndUnbuiltRowsAreNotClaimed) {
  const auto dispatcher = make({{"known", Runs::Main, command([] {})}, {"unbuilt", Runs::Main, {}}});
  for (const char* name : {"Known", "known ", "know", "", "unbuilt"}) {
    // Starts as true so that the false expected below can only have come from the dispatcher's
    // return value. The empty answer list shows that an unclaimed call leaves its reply untouched.
    bool claimed = true;
    EXPECT_TRUE(call(dispatcher, name, "{}", &claimed).empty()) << name;
    EXPECT_FALSE(claimed) << name;
  }
}

TEST_F(DispatcherTest, EachCallIsAnsweredExactlyOnceWithItsResult) {
  // One row for each result shape: no value, a string, an error with a text, an error with a JSON
  // value, and raw bytes.
  const auto dispatcher = make({
      {"nothing", Runs::Main, command([] {})},
      {"text", Runs::Task, command([] { return std::string("C:\\tmp"); })},
      {"fails", Runs::Main, command([]() -> webhost::Result<int> { return webhost::fail("不行"); })},
      {"fails_json", Runs::Main,
       command([]() -> webhost::Result<int, nlohmann::json> {
         return webhost::Err{nlohmann::json{{"code", "X"}, {"message", "m"}}};
       })},
      {"bytes", Runs::Main, command([] { return Bytes{1, 2}; })},
  });
  const auto expect_one = [&](const char* name, Answer::Kind kind, const std::string& json) {
    const auto answers = call(dispatcher, name, "{}");
    // A failed ASSERT leaves this lambda only, so the expect_one calls after it still run and
    // report their own rows.
    ASSERT_EQ(answers.size(), 1u) << name;
    EXPECT_EQ(answers[0].kind, kind) << name;
    EXPECT_EQ(answers[0].json, json) << name;
  };
  expect_one("nothing", Answer::Json, "null");
  // The body's text is C:\tmp with a single backslash, and JSON escaping doubles it in the answer.
  expect_one("text", Answer::Json, R"("C:\\tmp")");
  expect_one("fails", Answer::Rejected, R"("不行")");
  expect_one("fails_json", Answer::Rejected, R"({"code":"X","message":"m"})");
  // Checked apart from the others because a byte result arrives in the bytes field and not as JSON
  // text.
  const auto bytes = call(dispatcher, "bytes", "{}");
  ASSERT_EQ(bytes.size(), 1u);
  EXPECT_EQ(bytes[0].kind, Answer::Bytes);
  EXPECT_EQ(bytes[0].bytes, (Bytes{1, 2}));
}

TEST_F(DispatcherTest, FirstFailingArgumentInReadingOrderAnswersAndTheBodyDoesNotRun) {
  Counter runs;
  auto write = [&runs](std::string, std::string, Bytes) { ++runs.value; };
  const auto dispatcher = make({{"write", Runs::Main,
                                 command(write, arg::Text{"root"}, arg::Text{"path"},
                                         arg::Bytes{"data"})}});
  // Two arguments are bad here: path is missing and data is a string. Reading goes root, path,
  // data, so the answer names path and data's fault is never reported.
  const auto answers = call(dispatcher, "write", R"({"root":"/r","data":"not bytes"})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].kind, Answer::Rejected);
  EXPECT_EQ(answers[0].json,
            R"("invalid argument `path` for command `write`: command write missing required key path")");
  // A count of 0 shows that the body is entered only once all its arguments have been read.
  EXPECT_EQ(runs.value, 0);
}

TEST_F(DispatcherTest, TasksReadTheirArgumentsOnTheTask) {
  const auto dispatcher = make({{"save", Runs::Task,
                                 command([](std::string name, Bytes data) {
                                   return name + ":" + std::to_string(data.size());
                                 }, arg::Text{"name"}, arg::Bytes{"data"})}});
  // Three array elements become three bytes, hence a.bin:3.
  EXPECT_EQ(call(dispatcher, "save", R"({"name":"a.bin","data":[1,2,3]})")[0].json, R"("a.bin:3")");
  // 1.5 is a number but not a whole one, so it cannot become a byte and the call is rejected
  // instead of rounded.
  const auto refused = call(dispatcher, "save", R"({"name":"a.bin","data":[1.5]})");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].kind, Answer::Rejected);
}

TEST_F(DispatcherTest, ExceptionsBecomeAGenericRejection) {
  // One row throws a standard exception and the other a plain int, so catching std::exception
  // alone would not be enough. On a task, an exception that left the thread function would end the
  // whole process through std::terminate.
  const auto dispatcher = make({
      {"throws_main", Runs::Main, command([] { throw std::runtime_error("secret detail"); })},
      {"throws_task", Runs::Task, command([]() -> int { throw 42; })},
  });
  for (const char* name : {"throws_main", "throws_task"}) {
    const auto answers = call(dispatcher, name, "{}");
    ASSERT_EQ(answers.size(), 1u) << name;
    EXPECT_EQ(answers[0].kind, Answer::Rejected);
    // Only the command name goes into the answer; the text of the thrown exception must not show
    // up in it.
    EXPECT_EQ(answers[0].json, "\"command " + std::string(name) + " failed unexpectedly\"");
  }
}

TEST_F(DispatcherTest, SuppliedValuesTakeTheirPlaceInReadingOrder) {
  struct Broker {
    int id = 7;
  };
  // FakeApp::get_state throws for a type without an entry, so the state is registered before the
  // call that asks for it.
  app.manage(std::make_shared<Broker>());
  auto complete = [](CallerWindow window, Broker& broker, std::string request_id,
                     CompletionResult result) {
    // Joins everything the body received into one string, so a single comparison covers the value
    // and the place of each parameter.
    return window.label + "/" + std::to_string(broker.id) + "/" + request_id + "/" +
           (result.ok ? "Ok" : "Err") + result.value.dump();
  };
  const auto dispatcher = make({{"complete", Runs::Main,
                                 command(complete, arg::CallingWindow{}, arg::State<Broker>{},
                                         arg::Text{"requestId"}, arg::Completion{"result"})}});
  const std::string args = R"({"requestId":"r1","result":{"Err":{"b":1,"a":2}}})";
  // The request has b before a, but nlohmann::json keeps object keys sorted, so dump() writes a
  // first. The 7 is the Broker's default id.
  EXPECT_EQ(call(dispatcher, "complete", args)[0].json, R"("main/7/r1/Err{\"a\":2,\"b\":1}")");
  // The window is read first: a call without one fails on it, not on the missing keys.
  const auto refused = call(dispatcher, "complete", "{}", nullptr, "");
  EXPECT_EQ(refused[0].json,
            R"("command complete: the current web view is not a web-view window")");
}

TEST_F(DispatcherTest, DeferredBodiesAnswerThroughTheirReplyHandle) {
  std::shared_ptr<webhost::Reply> kept;
  // Returning Deferred tells the dispatcher not to answer for the body, which is why the call ends
  // with an empty answer list even though it was handled.
  const auto dispatcher = make({{"later", Runs::Main,
                                 command([&kept](std::shared_ptr<webhost::Reply> reply) {
                                   kept = std::move(reply);
                                   return Deferred{};
                                 }, arg::ReplyHandle{})}});
  EXPECT_TRUE(call(dispatcher, "later", "{}").empty());
  ASSERT_TRUE(kept);
  // The handle is used after call() has returned, so it must remain usable beyond the dispatch
  // that created it.
  kept->resolve_json("1");
}

TEST_F(DispatcherTest, TwoQuickTaskCallsEachGetTheirOwnAnswer) {
  const auto dispatcher = make({{"echo", Runs::Task,
                                 command([](std::string v) { return v; }, arg::Text{"v"})}});
  auto first = std::make_shared<RecordingReply>();
  auto second = std::make_shared<RecordingReply>();
  auto a = make_call("echo", R"({"v":"one"})", first);
  auto b = make_call("echo", R"({"v":"two"})", second);
  // Both calls are dispatched before the join, so the two tasks may overlap. Separate replies
  // would reveal an answer that went to the wrong call.
  EXPECT_TRUE(dispatcher(app, a));
  EXPECT_TRUE(dispatcher(app, b));
  app.join_tasks();
  ASSERT_EQ(first->answers().size(), 1u);
  ASSERT_EQ(second->answers().size(), 1u);
  EXPECT_EQ(first->answers()[0].json, R"("one")");
  EXPECT_EQ(second->answers()[0].json, R"("two")");
}

}  // namespace
}  // namespace pollux::core
