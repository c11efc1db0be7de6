/*
 * Stands in for the real app in window tests: each create, focus, navigate or decoration request
 * is added to calls in order, and the windows map serves as the set of open windows. Tests set
 * create_error or navigate_ok beforehand to force a failure, then compare the recorded text.
 */
#pragma once
// An application without a display: records window requests; main-thread work runs at once.
#include <map>
#include <string>
#include <vector>

#include "webhost/app.hpp"
#include "webhost/resources.hpp"

class FakeApp : public webhost::App {
 public:
  std::vector<std::string> calls;  // "create topic-a", "focus topic-a", "navigate x url"
  std::map<std::string, webhost::WindowSpec> windows;
  bool navigate_ok = true;
  std::string create_error;
  // Stays at -1 until exit() is called.
  int exit_code = -1;
  std::map<std::string, bool> decorations;

  const webhost::AppConfig& config() const override { return config_; }
  void emit(const std::string&, const std::string&) override {}
  bool emit_to(const std::string&, const std::string&, const std::string&) override { return false; }
  webhost::Result<void> create_window(const webhost::WindowSpec& spec) override {
    calls.push_back("create " + spec.label);
    // The attempt is already recorded, but no window is added.
    if (!create_error.empty()) return webhost::fail(create_error);
    windows[spec.label] = spec;
    return {};
  }
  bool has_window(const std::string& label) const override { return windows.contains(label); }
  bool focus_window(const std::string& label) override {
    calls.push_back("focus " + label);
    return windows.contains(label);
  }
  bool navigate_window(const std::string& label, const std::string& url) override {
    calls.push_back("navigate " + label + " " + url);
    // Stored only on success, so after a failed navigation the window keeps its old address.
    if (navigate_ok) windows[label].url = url;
    return navigate_ok;
  }
  bool set_decorations(const std::string& label, bool on) override {
    calls.push_back(std::string(on ? "decorate " : "undecorate ") + label);
    decorations[label] = on;
    return windows.contains(label);
  }
  // Work runs before the call returns, so tests can check results at once without waiting or
  // locking.
  void run_on_main(std::function<void()> fn) override { fn(); }
  void spawn_task(std::function<void()> fn) override { fn(); }
  void exit(int code) override { exit_code = code; }
  std::filesystem::path resource_dir() const override { return {}; }

  webhost::AppConfig config_;

 protected:
  void put_state(std::type_index type, std::shared_ptr<void> state) override { states_[type] = std::move(state); }
  // Gives null for a type that was never stored.
  std::shared_ptr<void> get_state(std::type_index type) override {
    auto it = states_.find(type);
    return it == states_.end() ? nullptr : it->second;
  }

 private:
  // Resources is present from the start, so code that asks for it needs no setup in the test.
  std::map<std::type_index, std::shared_ptr<void>> states_{
      {typeid(webhost::Resources), std::make_shared<webhost::Resources>()}};
};
