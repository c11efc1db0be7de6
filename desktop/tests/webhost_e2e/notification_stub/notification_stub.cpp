// A stand-in desktop notification service for end-to-end tests: owns org.freedesktop.Notifications
// on the session bus it is started on and prints each shown notification as one JSON line
// ({"summary": …, "body": …}). It prints "ready" once the name is owned.
#include <gio/gio.h>

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// GDBus checks incoming calls against this description and rejects unknown methods or wrong
// argument types itself, so on_call can unpack without checking. The replies built there must
// match the "out" types.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Last id handed out. It is raised before use, so the first notification gets 1; a request to
// replace an earlier one also gets a new id.
guint32 shown = 0;

void print_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Stdout is fully buffered when it is a pipe, so without the flush a waiting test would not see
  // the line.
  std::fflush(stdout);
}

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer) {
  std::string name = method;
  if (name == "Notify") {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    // The & strings are borrowed from parameters and must not be freed. The three null pointers
    // skip the actions, the hints and the timeout.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr, nullptr);
    print_line(nlohmann::json{{"app", app}, {"summary", summary}, {"body", body}}.dump());
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++shown));
  } else if (name == "GetCapabilities") {
    const gchar* caps[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stub", "tests", "1", "1.2"));
  } else {
    // Only CloseNotification gets here; it has no result, but the caller still needs the empty
    // reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

// Carries both objects through the single user-data pointer of the bus callbacks. It lives on
// main's stack, which stays valid while the loop runs.
struct Service {
  GDBusNodeInfo* node;
  GMainLoop* loop;
};

}  // namespace

int main() {
  static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
  Service service{g_dbus_node_info_new_for_xml(kInterface, nullptr), g_main_loop_new(nullptr, FALSE)};
  // The object is registered when the bus is reached, before the name is acquired, so a client
  // that sees the name finds the object in place.
  g_bus_own_name(
      G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection* connection, const gchar*, gpointer data) {
        g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                          static_cast<Service*>(data)->node->interfaces[0], &vtable, nullptr, nullptr,
                                          nullptr);
      },
      [](GDBusConnection*, const gchar*, gpointer) { print_line("ready"); },
      // losing the name (or the bus) ends the stub
      [](GDBusConnection*, const gchar*, gpointer data) { g_main_loop_quit(static_cast<Service*>(data)->loop); },
      &service, nullptr);
  g_main_loop_run(service.loop);
  // Reached only once the name or the bus is gone, hence the failure code.
  return 1;
}
