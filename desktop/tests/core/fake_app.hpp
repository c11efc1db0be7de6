/*
 * Lets commands be dispatched and their outcome inspected inside one test process. A test wraps a
 * RecordingReply in make_call, passes the result to a dispatcher together with a FakeApp, calls
 * join_tasks and then reads the answers. Threads started by spawn_task stay in tasks_ until they
 * are joined. The reply has its own mutex because those threads may answer while the test thread
 * reads, whereas windows, decorations and the managed states have no lock.
 */
#pragma once
// A webhost::App without a display: tasks run on their own threads, main-thread work runs at
// once on the caller's thread, and every answer of a call is recorded.
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "webhost/app.hpp"
#include "webhost/invocation.hpp"

namespace pollux::testing {

// kind tells which field counts: json for Json and Rejected, bytes for Bytes. The other field
// stays empty.
struct Answer {
  enum Kind { Json, Bytes, Rejected } kind;
  std::string json;
  std::vector<std::uint8_t> bytes;
};

class RecordingReply : public webhost::Reply {
 public:
  void resolve_json(std::string json) override { add({Answer::Json, std::move(json), {}}); }
  void resolve_bytes(std::vector<std::uint8_t> b) override { add({Answer::Bytes, {}, std::move(b)}); }
  void reject_json(std::string json) override { add({Answer::Rejected, std::move(json), {}}); }

  std::vector<Answer> answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
  }
  // Waits until at least one answer arrived.
  Answer first() {
    std::unique_lock lock(mutex_);
    // The predicate covers an answer that came before the wait as well as spurious wakeups. There
    // is no timeout, so this blocks for good if no answer ever comes.
    changed_.wait(lock, [&] { return !answers_.empty(); });
    return answers_.front();
  }

 private:
  void add(Answer a) {
    std::lock_guard lock(mutex_);
    // Nothing is dropped or overwritten, so a call answered twice shows up as two entries.
    answers_.push_back(std::move(a));
    changed_.notify_all();
  }
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Answer> answers_;
};

class FakeApp : public webhost::App {
 public:
  // Destroying a std::thread that is still joinable calls std::terminate, so the threads are
  // joined first.
  ~FakeApp() override { join_tasks(); }

  const webhost::AppConfig& config() const override { return config_; }
  void emit(const std::string&, const std::string&) override {}
  bool emit_to(const std::string&, const std::string&, const std::string&) override { return false; }
  webhost::Result<void> create_window(const webhost::WindowSpec& spec) override {
    // Creating a label a second time leaves the set as it is and still reports success.
    windows.insert(spec.label);
    return {};
  }
  bool has_window(const std::string& label) const override { return windows.count(label) != 0; }
  bool focus_window(const std::string&) override { return false; }
  bool navigate_window(const std::string&, const std::string&) override { return false; }
  bool set_decorations(const std::string& label, bool on) override {
    decorations[label] = on;
    return true;
  }
  void run_on_main(std::function<void()> fn) override { fn(); }
  void spawn_task(std::function<void()> fn) override {
    std::lock_guard lock(tasks_mutex_);
    tasks_.emplace_back(std::move(fn));
  }
  void exit(int) override {}
  std::filesystem::path resource_dir() const override { return {}; }

  void join_tasks() {
    std::vector<std::thread> tasks;
    {
      std::lock_guard lock(tasks_mutex_);
      // The list is taken out under the lock but joined outside it, so a running task can call
      // spawn_task without a deadlock. A thread added during the joins stays in tasks_ for the
      // next call.
      tasks.swap(tasks_);
    }
    for (auto& t : tasks) t.join();
  }

  std::set<std::string> windows;
  std::map<std::string, bool> decorations;

 protected:
  void put_state(std::type_index type, std::shared_ptr<void> state) override {
    states_[type] = std::move(state);
  }
  // at() throws std::out_of_range for a type that was never registered.
  std::shared_ptr<void> get_state(std::type_index type) override { return states_.at(type); }

 private:
  webhost::AppConfig config_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::mutex tasks_mutex_;
  std::vector<std::thread> tasks_;
};

// A call as the framework would hand it over.
inline webhost::Invocation make_call(std::string command, std::string json_args,
                                     std::shared_ptr<RecordingReply> reply,
                                     std::string window = "main") {
  return {std::move(command), std::move(json_args), std::move(window), "pollux://localhost",
          std::move(reply)};
}

}  // namespace pollux::testing
