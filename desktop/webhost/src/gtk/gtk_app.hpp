#pragma once
// The running application on GTK 3 and WebKitGTK: windows by label, each with its own web
// view and user-content manager, the asset scheme, the command bridge and host events.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/asset_server.hpp"
#include "core/command_router.hpp"
#include "core/event_hub.hpp"
#include "core/task_pool.hpp"
#include "gtk/main_queue.hpp"
#include "webhost/app.hpp"

namespace webhost::gtk {

struct WebWindow {
  std::uint64_t id = 0;  // never reused, unlike labels and pointers
  std::string label;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  GdkEvent* last_press = nullptr;  // for start_dragging; owned
  int last_width = 0, last_height = 0;
  bool drag_drop_enabled = false;
  bool maximizable = true, minimizable = true;
};

class GtkApp : public App {
 public:
  GtkApp(AppConfig config, core::CommandAuthority authority, std::vector<std::unique_ptr<Plugin>> plugins,
         CommandHandler handler, std::map<std::type_index, std::shared_ptr<void>> states);
  ~GtkApp() override;

  // Runs until the last window closes or exit() is called.
  int run(std::function<void(App&)> setup);

  // App
  const AppConfig& config() const override { return config_; }
  void emit(const std::string& event, const std::string& json_payload) override;
  bool emit_to(const std::string& label, const std::string& event, const std::string& json_payload) override;
  Result<void> create_window(const WindowSpec& spec) override;
  bool has_window(const std::string& label) const override;
  bool focus_window(const std::string& label) override;
  bool navigate_window(const std::string& label, const std::string& url) override;
  bool set_decorations(const std::string& label, bool on) override;
  void run_on_main(std::function<void()> fn) override;
  void spawn_task(std::function<void()> fn) override;
  void exit(int code) override;
  std::filesystem::path resource_dir() const override;

  // Backend internals used by the bridge, the scheme and the window plug-in.
  WebWindow* window(const std::string& label);
  WebWindow* window_of(WebKitUserContentManager* content);
  WebWindow* window_by_id(std::uint64_t id);
  std::vector<std::string> labels() const;
  const core::AssetServer& assets() const { return assets_; }
  const std::vector<std::unique_ptr<Plugin>>& plugins() const { return router_.plugins(); }
  MainQueue& main_queue() { return *main_queue_; }
  void dispatch(Invocation& call) { router_.dispatch(*this, call); }
  // A new document replaced the page: its listeners are gone.
  void page_committed(WebWindow& w);
  // Sends "window://resized" with the size in physical pixels, once per change.
  void emit_resized(WebWindow& w, int width, int height);
  void emit_to_window(WebWindow& w, const std::string& event, const std::string& json_payload) {
    deliver(event, json_payload, w.label);
  }
  // The absolute address of a window URL: app pages become pollux://localhost/<page>.
  static std::string resolve_url(const std::string& url);

 protected:
  void put_state(std::type_index type, std::shared_ptr<void> state) override;
  std::shared_ptr<void> get_state(std::type_index type) override;

 private:
  static void on_activate(GtkApplication* gtk_app, gpointer self);
  void activate();
  void init_web_context();
  void deliver(const std::string& event, const std::string& payload, std::optional<std::string> label);
  void forget(WebWindow* w);
  void install_scripts(WebWindow& w, const WindowSpec& spec);
  static void on_destroy(GtkWidget* widget, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_view(WebKitAutomationSession* session, gpointer self);

  AppConfig config_;
  core::AssetServer assets_;
  core::EventHub hub_;
  core::CommandRouter router_;
  std::unique_ptr<MainQueue> main_queue_;
  core::TaskPool tasks_;  // joined before the queue its tasks post to goes away
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::map<std::string, std::unique_ptr<WebWindow>> windows_;
  std::function<void(App&)> setup_;
  GtkApplication* gtk_app_ = nullptr;
  WebKitWebContext* web_context_ = nullptr;
  std::uint64_t next_window_id_ = 1;
  int exit_code_ = 0;
  bool automation_ = false;  // started by a WebDriver service

};

}  // namespace webhost::gtk
