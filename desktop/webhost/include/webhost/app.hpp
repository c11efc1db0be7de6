#pragma once
// The running application as commands and plug-ins see it. The GTK backend implements it;
// tests use fakes.
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "webhost/config.hpp"
#include "webhost/result.hpp"

namespace webhost {

struct WindowSpec {
  std::string label;
  std::string url;       // app page ("index.html?topic=1&popup=1") or outside http(s) address
  bool local = true;     // true: url is a page of the app's own origin
  std::string title;
  int width = 800, height = 600, min_width = 0, min_height = 0;
  bool decorations = true;
  bool drag_drop_enabled = true;  // dropped files reach the page as drag://* events with paths
  // Scripts run at document start in the top frame, only for pages of `script_origin`
  // (empty: the window's own kind of origin).
  std::vector<std::string> init_scripts;
  std::string script_origin;
};

class App {
 public:
  virtual ~App() = default;
  virtual const AppConfig& config() const = 0;

  // Events: a JSON payload text delivered to listeners in FIFO order; callable from any thread.
  virtual void emit(const std::string& event, const std::string& json_payload) = 0;
  // False when no window has that label. Only the main thread knows that at once; elsewhere the
  // event is queued (true) and dropped on delivery if the window is gone by then.
  virtual bool emit_to(const std::string& label, const std::string& event,
                       const std::string& json_payload) = 0;

  // Windows; main thread only.
  virtual Result<void> create_window(const WindowSpec& spec) = 0;
  virtual bool has_window(const std::string& label) const = 0;
  virtual bool focus_window(const std::string& label) = 0;  // show, unminimise, raise
  virtual bool navigate_window(const std::string& label, const std::string& url) = 0;
  virtual bool set_decorations(const std::string& label, bool on) = 0;

  // Threads.
  virtual void run_on_main(std::function<void()> fn) = 0;
  virtual void spawn_task(std::function<void()> fn) = 0;  // multi-thread runtime, made on first use
  virtual void exit(int code) = 0;

  // The folder holding the running executable, where bundled resources sit beside it.
  virtual std::filesystem::path resource_dir() const = 0;

  // Shared application state, registered at start-up and kept for the whole run.
  template <class T>
  void manage(std::shared_ptr<T> state) { put_state(typeid(T), std::move(state)); }
  template <class T>
  T& state() { return *std::static_pointer_cast<T>(get_state(typeid(T))); }

 protected:
  virtual void put_state(std::type_index type, std::shared_ptr<void> state) = 0;
  virtual std::shared_ptr<void> get_state(std::type_index type) = 0;
};

}  // namespace webhost
