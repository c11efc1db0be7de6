// The anchor of the start-up benchmark: a bare web view in a window of the given size loading a
// trivial page: one coloured button on white. Runs until it is ended.
// Usage: bench_bare_window <width> <height>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><title>bare</title><body style=\"display:grid;place-items:center;height:90vh\">"
                            "<button style=\"background:#0a7aff;color:#fff;border:0;padding:6px 12px\">Hello</button></body>",
                            "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
