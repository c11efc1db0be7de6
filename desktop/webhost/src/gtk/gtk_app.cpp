/*
 * Runs the GTK application: it owns the web context and the windows, and connects them to the
 * command router, the event hub, the task pool and the shared states. run() enters the main loop,
 * whose activate signal sets up the web context, opens the configured windows and then calls the
 * setup hook. Events, exit requests and work from other threads pass through the main queue, so
 * windows are touched on the main thread. A window lives in `windows_` from create_window until
 * GTK's destroy signal removes it.
 */
#include "gtk/gtk_app.hpp"

#include <nlohmann/json.hpp>

#include "core/bridge_scripts.hpp"
#include "core/url_pattern.hpp"
#include "gtk/asset_scheme.hpp"
#include "gtk/callback_guard.hpp"
#include "gtk/command_bridge.hpp"
#include "gtk/window_events.hpp"
#include "gtk/webview_plugin.hpp"
#include "gtk/window_plugin.hpp"
#include "plugins/app_plugin.hpp"
#include "plugins/event_plugin.hpp"
#include "plugins/resources_plugin.hpp"
#include "plugins/unsupported_plugin.hpp"
#include "webhost/resources.hpp"

namespace webhost::gtk {
namespace {

constexpr std::string_view kResizedEvent = "window://resized";

// Puts the built-in plugins ahead of the caller's, which keep their order. It is called from
// GtkApp's initializer list, so `app` is not fully built yet and may only be handed on as a
// reference here.
std::vector<std::unique_ptr<Plugin>> with_builtins(std::vector<std::unique_ptr<Plugin>> plugins,
                                                    core::EventHub& hub, GtkApp& app) {
  std::vector<std::unique_ptr<Plugin>> all;
  all.push_back(std::make_unique<plugins::AppPlugin>());
  all.push_back(std::make_unique<plugins::EventPlugin>(hub));
  all.push_back(std::make_unique<WindowPlugin>(app));
  all.push_back(std::make_unique<WebviewPlugin>(app));
  all.push_back(std::make_unique<plugins::ResourcesPlugin>());
  all.push_back(plugins::make_menu_plugin());
  all.push_back(plugins::make_tray_plugin());
  for (auto& p : plugins) all.push_back(std::move(p));
  return all;
}

bool is_outside_url(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// WebKit's allow-list form of an origin: "scheme://host/*" (ports are not part of it).
std::string allow_pattern(const std::string& origin) {
  auto parsed = core::parse_page_url(origin);
  return parsed ? parsed->scheme + "://" + parsed->host + "/*" : origin + "/*";
}

// Adds a script that runs at document start in the top frame. A null `world` means the page's own
// script world, and an empty `allow` means pages of every origin.
void add_script(WebKitUserContentManager* content, const std::string& source, const char* world,
                const std::vector<std::string>& allow) {
  std::vector<const char*> list;
  // The list borrows its pointers from `allow`, and WebKit needs the null entry to find its end.
  for (const auto& a : allow) list.push_back(a.c_str());
  list.push_back(nullptr);
  // An empty list has to be passed as null, which is how WebKit is told that there is no
  // restriction.
  const char* const* allow_list = allow.empty() ? nullptr : list.data();
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allow_list, nullptr)
            : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The manager holds its own reference after the add.
  webkit_user_script_unref(script);
}

GtkWidget* refuse_new_window(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;  // window.open() and target=_blank never open framework-less windows
}

}  // namespace

// `assets_` and the later members read `config_`, not the parameter, which has been moved from.
// Members are set up in the order of their declaration, so `config_` has to be declared before
// `assets_`.
GtkApp::GtkApp(AppConfig config, core::CommandAuthority authority, std::vector<std::unique_ptr<Plugin>> plugins,
               CommandHandler handler, std::map<std::type_index, std::shared_ptr<void>> states)
    : config_(std::move(config)),
      assets_(config_.assets, config_.csp, config_.isolated_hosts),
      router_(std::move(authority), with_builtins(std::move(plugins), hub_, *this), std::move(handler)),
      main_queue_(std::make_unique<MainQueue>(g_main_context_default())),
      states_(std::move(states)) {
  // emplace leaves an existing entry alone, so a Resources state given through the builder is
  // kept.
  states_.emplace(typeid(Resources), std::make_shared<Resources>());
}

// Frees the press events of windows still open at the end; on_destroy does it for those closed
// earlier.
GtkApp::~GtkApp() {
  for (auto& [label, w] : windows_) {
    if (w->last_press) gdk_event_free(w->last_press);
  }
}

// "index.html" and "/index.html" both give the app origin followed by "/index.html", and an empty
// text gives the origin's root. Full http, https and pollux addresses pass unchanged.
std::string GtkApp::resolve_url(const std::string& url) {
  if (is_outside_url(url) || url.starts_with("pollux://")) return url;
  std::string_view page = url;
  while (page.starts_with("/")) page.remove_prefix(1);
  return std::string(core::kAppOrigin) + "/" + std::string(page);
}

void GtkApp::init_web_context() {
  // Persistent website data (local storage, IndexedDB) in the per-user data folder.
  std::string name = config_.identity.identifier.empty() ? "webhost" : config_.identity.identifier;
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), name.c_str(), "webview", nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), name.c_str(), "webview", nullptr);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir,
                                                                   "base-cache-directory", cache_dir, nullptr);
  g_free(data_dir);
  g_free(cache_dir);
  web_context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // Has to come before the first window loads, since app pages are served through this scheme.
  register_asset_scheme(web_context_, *this);
  // A WebDriver service starts its browser with the inspector address in the environment;
  // it then drives the first configured window. Pages still reach the host only through the
  // bridge and the command authority.
  automation_ = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  if (automation_) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(&GtkApp::on_automation_started), this);
  }
}

// WebKit calls this when a driver opens a session. The product name is set first, then the handler
// that supplies the view is connected.
void GtkApp::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  shielded([&] {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, app->config_.identity.product_name.c_str());
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
  });
  g_signal_connect(session, "create-web-view", G_CALLBACK(&GtkApp::on_automation_view), self);
}

// Makes no new view: the session gets the one belonging to the first configured window. Null is
// returned when no window is configured or that one is not open.
WebKitWebView* GtkApp::on_automation_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  return shielded([&]() -> WebKitWebView* {
    if (app->config_.windows.empty()) return nullptr;
    WebWindow* w = app->window(app->config_.windows.front().label);
    return w ? w->view : nullptr;
  });
}

void GtkApp::install_scripts(WebWindow& w, const WindowSpec& spec) {
  std::string page_origin =
      spec.local ? std::string(core::kAppOrigin) : core::origin_of(resolve_url(spec.url)).value_or("null");
  std::vector<std::string> local_only{allow_pattern(std::string(core::kAppOrigin))};
  // The bridge goes into every top-frame page: the isolated half reports the page's true
  // origin and the command authority decides. Window-specific scripts stay with their origin.
  add_script(w.content, core::isolated_bridge_script(), core::kBridgeWorld, {});
  add_script(w.content, core::main_world_bridge_script(w.label), nullptr, {});
  for (const auto& plugin : router_.plugins()) {
    // Plugin scripts are limited to the app's own pages, even in a window that shows an outside
    // address.
    for (const auto& source : plugin->page_scripts()) add_script(w.content, source, nullptr, local_only);
  }
  // An explicit `script_origin` wins over the origin of the window's first address.
  std::string script_origin = spec.script_origin.empty() ? page_origin : spec.script_origin;
  for (const auto& source : spec.init_scripts) {
    add_script(w.content, source, nullptr, {allow_pattern(script_origin)});
  }
}

// Opens a window and starts loading its page. The checks come before any GTK object is made, so a
// refused spec leaves nothing to clean up.
Result<void> GtkApp::create_window(const WindowSpec& spec) {
  if (spec.label.empty()) return fail("a window needs a label");
  if (windows_.count(spec.label)) return fail("a window with label `" + spec.label + "` already exists");
  if (!spec.local && !is_outside_url(spec.url)) return fail("only http and https addresses can be opened: " + spec.url);
  auto w = std::make_unique<WebWindow>();
  // Ids go up with each window while labels can be used again. A late command reply looks its
  // window up by id, so it cannot land in a newer window with the same label.
  w->id = next_window_id_++;
  w->label = spec.label;
  w->drag_drop_enabled = spec.drag_drop_enabled;
  w->content = webkit_user_content_manager_new();
  // The handler and scripts are in place before the view loads anything, because scripts injected
  // at document start would miss a page already under way.
  connect_command_bridge(*this, *w);
  install_scripts(*w, spec);

  // These properties can only be given at construction, so the view cannot be moved to another
  // context or content manager later.
  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                         w->content, "is-controlled-by-automation", automation_, nullptr));
  g_object_unref(w->content);  // the view keeps it
  g_signal_connect(w->view, "create", G_CALLBACK(refuse_new_window), nullptr);

  w->window = GTK_WINDOW(gtk_application_window_new(gtk_app_));
  gtk_window_set_title(w->window, spec.title.c_str());
  // The starting size is raised to the minimum: a width of 300 with a minimum of 400 opens at 400.
  gtk_window_set_default_size(w->window, std::max(spec.width, spec.min_width), std::max(spec.height, spec.min_height));
  if (spec.min_width > 0 || spec.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = spec.min_width;
    hints.min_height = spec.min_height;
    gtk_window_set_geometry_hints(w->window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_decorated(w->window, spec.decorations);
  // The pixel data must be exactly width × height × 4 bytes, 4096 for a 32×32 icon, or the pixbuf
  // would read past the buffer. The empty test is still needed because a 0×0 icon passes the size
  // test.
  if (config_.default_icon.rgba.size() ==
          static_cast<size_t>(config_.default_icon.width) * config_.default_icon.height * 4 &&
      !config_.default_icon.rgba.empty()) {
    // The pixbuf borrows the pixels without copying them, so `config_.default_icon` must stay
    // unchanged while an icon is in use.
    GdkPixbuf* icon = gdk_pixbuf_new_from_data(config_.default_icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                               config_.default_icon.width, config_.default_icon.height,
                                               config_.default_icon.width * 4, nullptr, nullptr);
    gtk_window_set_icon(w->window, icon);
    g_object_unref(icon);
  }
  gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
  // Stores a borrowed pointer into the WebWindow's own label. The object stays at its heap address
  // when the unique_ptr moves into the map, but the label must not be changed afterwards.
  g_object_set_data(G_OBJECT(w->window), "webhost-label", const_cast<char*>(w->label.c_str()));
  g_signal_connect(w->window, "destroy", G_CALLBACK(&GtkApp::on_destroy), this);

  WebWindow* raw = w.get();
  // The window is entered in the map before its page loads, so that window_of and window_by_id can
  // find it when the page sends commands.
  windows_.emplace(spec.label, std::move(w));
  track_window_events(*this, *raw);
  webkit_web_view_load_uri(raw->view, resolve_url(spec.url).c_str());
  gtk_widget_show_all(GTK_WIDGET(raw->window));
  return {};
}

// Removes a window's listeners, its saved press event and its map entry, in that order. `label`
// points into the WebWindow, so it must not be used after the erase.
void GtkApp::on_destroy(GtkWidget* widget, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "webhost-label"));
  if (!label) return;
  shielded([&] {
    auto it = app->windows_.find(label);
    if (it == app->windows_.end()) return;
    app->hub_.forget_window(it->first);
    if (it->second->last_press) gdk_event_free(it->second->last_press);
    app->windows_.erase(it);
  });
}

// The returned pointer is valid until the window is destroyed; code that runs later should keep
// the label or id and look it up again.
WebWindow* GtkApp::window(const std::string& label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

// Tells a message's window by comparing manager pointers. Each window has its own manager, kept
// alive by its view.
WebWindow* GtkApp::window_of(WebKitUserContentManager* content) {
  for (auto& [label, w] : windows_) {
    if (w->content == content) return w.get();
  }
  return nullptr;
}

WebWindow* GtkApp::window_by_id(std::uint64_t id) {
  for (auto& [label, w] : windows_) {
    if (w->id == id) return w.get();
  }
  return nullptr;
}

std::vector<std::string> GtkApp::labels() const {
  std::vector<std::string> all;
  for (const auto& [label, w] : windows_) all.push_back(label);
  return all;
}

bool GtkApp::has_window(const std::string& label) const { return windows_.count(label) > 0; }

// Shows a hidden window and restores a minimized one before asking for focus.
bool GtkApp::focus_window(const std::string& label) {
  WebWindow* w = window(label);
  if (!w) return false;
  gtk_widget_show(GTK_WIDGET(w->window));
  gtk_window_deiconify(w->window);
  gtk_window_present(w->window);
  return true;
}

// Takes the same address forms as resolve_url, so text without an http, https or pollux prefix is
// loaded as an app page.
bool GtkApp::navigate_window(const std::string& label, const std::string& url) {
  WebWindow* w = window(label);
  if (!w) return false;
  webkit_web_view_load_uri(w->view, resolve_url(url).c_str());
  return true;
}

bool GtkApp::set_decorations(const std::string& label, bool on) {
  WebWindow* w = window(label);
  if (!w) return false;
  gtk_window_set_decorated(w->window, on);
  return true;
}

// Drops the listeners registered under this label, because the page that made them has been
// replaced.
void GtkApp::page_committed(WebWindow& w) { hub_.forget_window(w.label); }

// Captures copies, since delivery can run after the caller's strings are gone. The missing label
// means the event is not aimed at one window.
void GtkApp::emit(const std::string& event, const std::string& json_payload) {
  main_queue_->post([this, event, json_payload] { deliver(event, json_payload, std::nullopt); });
}

// True means the event was queued, not that a page received it: the window may close first, and
// may have no listener.
bool GtkApp::emit_to(const std::string& label, const std::string& event, const std::string& json_payload) {
  // Window existence is a main-thread fact; off the main thread the event is queued and the
  // window is looked up on delivery.
  if (g_main_context_is_owner(g_main_context_default()) && !has_window(label)) return false;
  main_queue_->post([this, label, event, json_payload] { deliver(event, json_payload, label); });
  return true;
}

void GtkApp::deliver(const std::string& event, const std::string& payload, std::optional<std::string> label) {
  // An invalid event name or payload is dropped without a report, so the JSON text is known to
  // parse before it goes into a script.
  if (!core::is_valid_event_name(event) || !nlohmann::json::accept(payload)) return;
  for (const auto& listener : hub_.targets(event, label)) {
    WebWindow* w = window(listener.window_label);
    if (!w) continue;
    std::string script = core::event_delivery_script(listener, payload);
    // The length is passed explicitly, the null world means the page's own, and without a callback
    // the script's result is ignored.
    webkit_web_view_evaluate_javascript(w->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  }
}

// Sends a size once, so repeated notices of 800×600 give one event with
// {"width":800,"height":600}. It calls deliver directly instead of queueing, and so belongs on the
// main thread.
void GtkApp::emit_resized(WebWindow& w, int width, int height) {
  if (width == w.last_width && height == w.last_height) return;
  w.last_width = width;
  w.last_height = height;
  std::string payload = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "}";
  deliver(std::string(kResizedEvent), payload, w.label);
}

void GtkApp::run_on_main(std::function<void()> fn) { main_queue_->post(std::move(fn)); }

void GtkApp::spawn_task(std::function<void()> fn) { tasks_.spawn(std::move(fn)); }

// The code is stored before the loop is told to quit, because run() reads it as soon as the loop
// ends. The null test covers a call that runs when no application exists.
void GtkApp::exit(int code) {
  main_queue_->post([this, code] {
    exit_code_ = code;
    if (gtk_app_) g_application_quit(G_APPLICATION(gtk_app_));
  });
}

// The folder of the running executable, or the current directory if the link cannot be read.
std::filesystem::path GtkApp::resource_dir() const {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Replaces an earlier state of the same type. Holders of the old shared_ptr keep that object
// alive.
void GtkApp::put_state(std::type_index type, std::shared_ptr<void> state) { states_[type] = std::move(state); }

std::shared_ptr<void> GtkApp::get_state(std::type_index type) {
  auto it = states_.find(type);
  return it == states_.end() ? nullptr : it->second;
}

void GtkApp::on_activate(GtkApplication*, gpointer self) {
  shielded([&] { static_cast<GtkApp*>(self)->activate(); });
}

void GtkApp::activate() {
  // Comes first because every view created below is attached to this context.
  init_web_context();
  for (const auto& wc : config_.windows) {
    if (!wc.create) continue;
    WindowSpec spec;
    spec.label = wc.label;
    spec.url = wc.url;
    // Derived from the address, so the http and https check in create_window cannot fail for
    // configured windows.
    spec.local = !is_outside_url(wc.url);
    spec.title = wc.title;
    spec.width = wc.width;
    spec.height = wc.height;
    spec.min_width = wc.min_width;
    spec.min_height = wc.min_height;
    spec.decorations = wc.decorations;
    spec.drag_drop_enabled = wc.drag_drop_enabled;
    create_window(spec);
    if (WebWindow* w = window(wc.label)) {
      gtk_window_set_resizable(w->window, wc.resizable);
      gtk_window_set_deletable(w->window, wc.closable);
      w->maximizable = wc.maximizable;
      w->minimizable = wc.minimizable;
      // create_window shows every window it makes, so one configured as invisible is hidden again
      // here.
      if (!wc.visible) gtk_widget_hide(GTK_WIDGET(w->window));
    }
  }
  // The setup hook reports its own failures; a stray exception must not end the loop.
  if (setup_) shielded([&] { setup_(*this); });
}

// Blocks until the application quits. Activation happens inside g_application_run, so the hook is
// stored and the signal connected before it.
int GtkApp::run(std::function<void(App&)> setup) {
  setup_ = std::move(setup);
  // Non-unique means a second start runs its own instance instead of activating the first.
  gtk_app_ = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(gtk_app_, "activate", G_CALLBACK(&GtkApp::on_activate), this);
  // No argv: our command line is not GTK's to judge.
  int status = g_application_run(G_APPLICATION(gtk_app_), 0, nullptr);
  g_object_unref(gtk_app_);
  // Cleared so that exit() does not reach a released application.
  gtk_app_ = nullptr;
  // A nonzero code from exit() wins: exit(3) returns 3, while exit(0) returns GTK's own status.
  return exit_code_ != 0 ? exit_code_ : status;
}

}  // namespace webhost::gtk
