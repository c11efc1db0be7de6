/*
 * Lets command code run in a test with no window system and no event loop. Commands answer through
 * a reply that turns each answer into a tagged string, and events they emit are kept as text in
 * the order sent. Work meant for the main thread or a worker runs at once on the calling thread,
 * so its effects can be checked as soon as the call returns.
 */
#pragma once
// An App without windows or a loop, recording what commands ask of it.
#include <mutex>
#include <vector>

#include "webhost/app.hpp"

namespace webhost::testing {

struct RecordingReply : Reply {
  // Guards `answers` while `add` writes, since replies may come from several threads. Reading the
  // vector takes no lock, so a test should read it after its workers have finished.
  std::mutex mutex;
  std::vector<std::string> answers;  // "ok:<json>", "err:<json>", "bytes:<n>"
  void resolve_json(std::string json) override { add("ok:" + json); }
  void resolve_bytes(std::vector<std::uint8_t> bytes) override { add("bytes:" + std::to_string(bytes.size())); }
  void reject_json(std::string json) override { add("err:" + json); }
  void add(std::string s) {
    std::lock_guard lock(mutex);
    answers.push_back(std::move(s));
  }
};

class FakeApp : public App {
 public:
  AppConfig cfg;
  std::vector<std::string> emitted;  // "<label or *> <event> <payload>"
  const AppConfig& config() const override { return cfg; }
  void emit(const std::string& event, const std::string& payload) override { emitted.push_back("* " + event + " " + payload); }
  bool emit_to(const std::string& label, const std::string& event, const std::string& payload) override {
    emitted.push_back(label + " " + event + " " + payload);
    return true;
  }
  // Reports success but remembers nothing, so `has_window` stays false afterwards.
  Result<void> create_window(const WindowSpec&) override { return {}; }
  bool has_window(const std::string&) const override { return false; }
  bool focus_window(const std::string&) override { return false; }
  bool navigate_window(const std::string&, const std::string&) override { return false; }
  bool set_decorations(const std::string&, bool) override { return false; }
  // Runs inside the caller's own stack, so a caller must not hold a plain mutex that `fn` also
  // locks.
  void run_on_main(std::function<void()> fn) override { fn(); }
  void spawn_task(std::function<void()> fn) override { fn(); }
  void exit(int) override {}
  std::filesystem::path resource_dir() const override { return {}; }

 protected:
  void put_state(std::type_index, std::shared_ptr<void>) override {}
  // Stored state is dropped and a lookup gives null, so code that needs state cannot get it from
  // this class.
  std::shared_ptr<void> get_state(std::type_index) override { return nullptr; }
};

}  // namespace webhost::testing
