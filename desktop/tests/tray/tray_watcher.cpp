// A StatusNotifierWatcher for tests, on the session bus of the test: it prints what the first
// registered tray item shows (id, title, menu entries) and then chooses the menu entry whose
// label is given as the first argument.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GLib checks incoming calls against this description, so the handlers see just these members with
// these argument types. That is why on_method can unpack a single string without testing the type
// first.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)";

std::string g_choose;
GMainLoop* g_loop = nullptr;

// Blocks for up to 10 seconds. A failed call prints its error and gives null, so each caller tests
// the reply before use; a reply that is not null belongs to the caller, who must unref it.
// Floating `args` are consumed by the call.
GVariant* call(GDBusConnection* bus, const std::string& service, const std::string& path, const char* iface,
               const char* method, GVariant* args) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus, service.c_str(), path.c_str(), iface, method, args, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (!reply) {
    std::printf("error %s\n", error->message);
    g_clear_error(&error);
  }
  return reply;
}

// Gives an empty string when the call fails or the property holds another type, so the caller
// prints an empty value and goes on.
std::string item_property(GDBusConnection* bus, const std::string& service, const std::string& path, const char* name) {
  GVariant* reply = call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
  if (!reply) return {};
  GVariant* inner = nullptr;
  g_variant_get(reply, "(v)", &inner);
  // The menu property is an object path, not a plain string, and g_variant_get_string accepts
  // both. The text is copied because the variant that owns it is released below.
  std::string value = g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(inner, G_VARIANT_TYPE_OBJECT_PATH)
                          ? g_variant_get_string(inner, nullptr)
                          : "";
  g_variant_unref(inner);
  g_variant_unref(reply);
  return value;
}

void inspect(GDBusConnection* bus, std::string service, std::string path) {
  std::printf("id %s\n", item_property(bus, service, path, "Id").c_str());
  std::printf("title %s\n", item_property(bus, service, path, "Title").c_str());
  std::string menu = item_property(bus, service, path, "Menu");
  // Asks for the tree below the root entry 0, with -1 for unlimited depth and an empty name list
  // for all properties.
  GVariant* layout = call(bus, service, menu, "com.canonical.dbusmenu", "GetLayout", g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
  if (!layout) return;
  guint revision = 0;
  GVariant* root = nullptr;
  // The layout is a revision and a root node of id, properties and children. The @ keeps the node
  // as one variant, so index 2 below picks its children.
  g_variant_get(layout, "(u@(ia{sv}av))", &revision, &root);
  GVariant* children = g_variant_get_child_value(root, 2);
  // Stays -1 when no label matches, and then no click is sent. With equal labels the last one
  // wins.
  int chosen = -1;
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    // Children are an array of variants, so each has to be unboxed before its id and properties
    // can be read.
    GVariant* boxed = g_variant_get_child_value(children, i);
    GVariant* child = g_variant_get_variant(boxed);
    gint32 id = 0;
    GVariant* props = nullptr;
    g_variant_get_child(child, 0, "i", &id);
    props = g_variant_get_child_value(child, 1);
    const char* label = nullptr;
    // The label is borrowed from `props`, so it must be used before the unref below. Entries
    // without a label, such as separators, are skipped.
    if (g_variant_lookup(props, "label", "&s", &label)) {
      std::printf("item %s\n", label);
      if (g_choose == label) chosen = id;
    }
    g_variant_unref(props);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  // Piped output is buffered, so it is pushed out before the click, which may make the application
  // quit.
  std::fflush(stdout);
  g_variant_unref(children);
  g_variant_unref(root);
  g_variant_unref(layout);
  if (chosen >= 0) {
    GVariant* done = call(bus, service, menu, "com.canonical.dbusmenu", "Event",
                          g_variant_new("(isvu)", chosen, "clicked", g_variant_new_int32(0), 0u));
    if (done) g_variant_unref(done);
  }
  // Reached after the click was answered or failed, or when nothing matched; it ends
  // g_main_loop_run and with it the program.
  g_main_loop_quit(g_loop);
}

void on_method(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
               GVariant* params, GDBusMethodInvocation* invocation, gpointer) {
  const char* arg = nullptr;
  g_variant_get(params, "(&s)", &arg);
  std::string service = sender, path = arg;
  // An item registers with either an object path or a bus name. "/a/b" from sender ":1.5" gives
  // service ":1.5" and path "/a/b"; "org.x.Item" becomes the service, with the standard path. The
  // service takes the argument before the path is overwritten.
  if (!path.empty() && path[0] != '/') service = path, path = "/StatusNotifierItem";
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (std::string(method) == "RegisterStatusNotifierItem") {
    // Answer first: the item waits for the reply before it serves its properties.
    g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer data) -> gboolean {
      // The heap pair carries its own copies of the strings past the end of on_method. The
      // callback frees it and removes itself, so it runs once.
      auto* args = static_cast<std::pair<GDBusConnection*, std::pair<std::string, std::string>>*>(data);
      inspect(args->first, args->second.first, args->second.second);
      delete args;
      return G_SOURCE_REMOVE;
    }, new std::pair<GDBusConnection*, std::pair<std::string, std::string>>(bus, {service, path}), nullptr);
  }
}

GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**, gpointer) {
  std::string p = name;
  // Reports a host as present, since items may otherwise treat the tray as unavailable.
  if (p == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
  if (p == "ProtocolVersion") return g_variant_new_int32(0);
  return g_variant_new_strv(nullptr, 0);
}

// Runs once the bus is connected and before the name is requested, so the object is already there
// when a client first sees the name.
void on_bus(GDBusConnection* bus, const gchar*, gpointer) {
  static const GDBusInterfaceVTable vtable = {on_method, on_property, nullptr, {}};
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", info->interfaces[0], &vtable, nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(info);
}

// Printed when the name is owned; an application started after this line finds the watcher.
void on_name(GDBusConnection*, const gchar*, gpointer) {
  std::printf("ready\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  g_choose = argc > 1 ? argv[1] : "";
  g_loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name,
                 nullptr, nullptr, nullptr);
  g_main_loop_run(g_loop);
  return 0;
}
