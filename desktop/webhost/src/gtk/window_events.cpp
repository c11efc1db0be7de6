/*
 * Connects a web view's GTK signals to the app, turning them into page commits, resize events,
 * edge resizing and file-drag events. The handlers share one Ctx per view, which also carries the
 * drag state from one signal to the next. A file drag starts with motion, which requests the
 * paths; their arrival sends the enter event, later motion sends over, and a drop requests the
 * paths again before it is reported. Positions and sizes sent to the page are in physical pixels.
 */
#include "gtk/window_events.hpp"

#include <nlohmann/json.hpp>

#include <optional>

#include "gtk/callback_guard.hpp"

namespace webhost::gtk {
namespace {

// Holds the window's id and not its pointer, so a signal that comes after the window is forgotten
// finds nothing instead of a dangling object.
struct Ctx {
  GtkApp* app;
  std::uint64_t window_id;
  // File drag in progress (drops of files are ours, not the page's).
  std::vector<std::string> paths;
  // `entered` is set once paths have been requested for this drag; `dropping` tells the data
  // handler that the paths it receives belong to a drop.
  bool entered = false, dropping = false;
  int x = 0, y = 0;
};

WebWindow* window_of(Ctx* c) { return c->app->window_by_id(c->window_id); }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  if (event != WEBKIT_LOAD_COMMITTED) return;
  shielded([&] {
    if (WebWindow* w = window_of(c)) c->app->page_committed(*w);
  });
}

// Undecorated windows have no frame to grab: a press on the outermost pixels resizes instead.
std::optional<GdkWindowEdge> resize_edge(GtkWidget* view, GtkWindow* window, const GdkEventButton* event) {
  constexpr double kBorder = 5;
  // Only a single left press counts, and only on a window that is undecorated, resizable and not
  // maximized.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS || gtk_window_get_decorated(window) ||
      !gtk_window_get_resizable(window) || gtk_window_is_maximized(window)) {
    return std::nullopt;
  }
  double w = gtk_widget_get_allocated_width(view), h = gtk_widget_get_allocated_height(view);
  // In a view 800 wide, x below 5 is the left border and x from 795 up is the right one.
  bool left = event->x < kBorder, right = event->x >= w - kBorder;
  bool top = event->y < kBorder, bottom = event->y >= h - kBorder;
  // Corners are tested before sides, or a press at 2, 3 would resize only from the top instead of
  // from the north-west.
  if (top && left) return GDK_WINDOW_EDGE_NORTH_WEST;
  if (top && right) return GDK_WINDOW_EDGE_NORTH_EAST;
  if (bottom && left) return GDK_WINDOW_EDGE_SOUTH_WEST;
  if (bottom && right) return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (top) return GDK_WINDOW_EDGE_NORTH;
  if (bottom) return GDK_WINDOW_EDGE_SOUTH;
  if (left) return GDK_WINDOW_EDGE_WEST;
  if (right) return GDK_WINDOW_EDGE_EAST;
  return std::nullopt;
}

gboolean on_button_press(GtkWidget* view, GdkEventButton* event, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  WebWindow* w = window_of(c);
  if (!w) return FALSE;
  // A press that starts a resize is neither passed to the page nor kept as the last press.
  if (auto edge = resize_edge(view, w->window, event)) {
    gtk_window_begin_resize_drag(w->window, *edge, static_cast<gint>(event->button), static_cast<gint>(event->x_root),
                                 static_cast<gint>(event->y_root), event->time);
    return TRUE;
  }
  // GTK owns the event only for the length of this call, so a copy is kept, and the previous copy
  // is freed first.
  if (w->last_press) gdk_event_free(w->last_press);
  w->last_press = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
  return FALSE;  // the page still gets the click
}

void on_size_allocate(GtkWidget* widget, GdkRectangle* alloc, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  int scale = gtk_widget_get_scale_factor(widget);
  shielded([&] {
    if (WebWindow* w = window_of(c)) c->app->emit_resized(*w, alloc->width * scale, alloc->height * scale);
  });
}

std::string drag_payload(Ctx* c, GtkWidget* widget, bool with_paths) {
  int scale = gtk_widget_get_scale_factor(widget);
  nlohmann::json payload;
  if (with_paths) payload["paths"] = c->paths;
  payload["position"] = {{"x", c->x * scale}, {"y", c->y * scale}};
  return payload.dump();
}

void emit(Ctx* c, GtkWidget* widget, const char* event, bool with_paths) {
  shielded([&] {
    if (WebWindow* w = window_of(c)) c->app->emit_to_window(*w, event, drag_payload(c, widget, with_paths));
  });
}

void read_paths(Ctx* c, GtkSelectionData* selection) {
  c->paths.clear();
  // Null when the selection holds no URIs; the loop and g_strfreev both accept that, leaving the
  // path list empty.
  gchar** uris = gtk_selection_data_get_uris(selection);
  for (gchar** u = uris; u && *u; ++u) {
    // URIs that are not local files, such as http ones, give null here and are skipped.
    if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
      c->paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
}

// Atoms are interned, so equal names give the same atom and can be compared with ==.
GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

bool has_uri_list(GdkDragContext* context) {
  // The list belongs to the drag context and must not be freed.
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next) {
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list()) return true;
  }
  return false;
}

gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  // A source widget exists only for drags begun inside this process; files dragged from another
  // program have none. Returning FALSE leaves the drag to the web view's own handling.
  if (gtk_drag_get_source_widget(context) || !has_uri_list(context)) return FALSE;  // the page's own drags
  c->x = x;
  c->y = y;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  if (!c->entered) {
    // Set before the data arrives so that further motion does not request the paths again.
    c->entered = true;
    gtk_drag_get_data(widget, context, uri_list(), time);  // paths arrive in drag-data-received
  } else {
    emit(c, widget, "drag://over", true);
  }
  return TRUE;
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  if (gtk_drag_get_source_widget(context) || !has_uri_list(context)) return FALSE;
  c->x = x;
  c->y = y;
  c->dropping = true;
  // The paths are fetched anew; on_drag_data reports the drop and finishes the drag once they
  // arrive.
  gtk_drag_get_data(widget, context, uri_list(), time);
  return TRUE;
}

void on_drag_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                  guint time, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  if (gtk_drag_get_source_widget(context) || gtk_selection_data_get_target(selection) != uri_list()) return;
  // This signal has no return value to claim it with, so the emission is stopped by name to keep
  // the web view's own handler from running.
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  shielded([&] { read_paths(c, selection); });
  if (c->dropping) {
    emit(c, widget, "drag://drop", true);
    gtk_drag_finish(context, TRUE, FALSE, time);
    // Both flags are cleared so that the next drag starts again with an enter event.
    c->dropping = c->entered = false;
  } else {
    emit(c, widget, "drag://enter", true);
  }
}

void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
  auto* c = static_cast<Ctx*>(data);
  if (gtk_drag_get_source_widget(context) || !c->entered) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  if (c->dropping) return;  // GTK leaves right before it drops
  c->entered = false;
  shielded([&] {
    if (WebWindow* w = window_of(c)) c->app->emit_to_window(*w, "drag://leave", "{}");
  });
}

}  // namespace

void track_window_events(GtkApp& app, WebWindow& window) {
  auto* c = new Ctx{&app, window.id, {}, false, false, 0, 0};
  GtkWidget* view = GTK_WIDGET(window.view);
  // The view owns the Ctx and deletes it when it is finalized, so the handlers connected below
  // cannot outlive their data.
  g_object_set_data_full(G_OBJECT(view), "webhost-events", c, [](gpointer p) { delete static_cast<Ctx*>(p); });
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), c);
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_button_press), c);
  g_signal_connect(view, "size-allocate", G_CALLBACK(on_size_allocate), c);
  // Without these handlers, file drags stay with the web view and reach the page in the usual way.
  if (!window.drag_drop_enabled) return;
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), c);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), c);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data), c);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), c);
}

}  // namespace webhost::gtk
