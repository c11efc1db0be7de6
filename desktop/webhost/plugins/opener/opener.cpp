/*
 * Starts the desktop's default program through GIO. A path is first turned into a file URI, so
 * both entry points share one launch and one way of reporting failure.
 */
#include "webhost/plugins/opener.hpp"

#include <gio/gio.h>

namespace webhost::plugins {
namespace {

Result<void> launch_default_for_uri(const char* uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri, nullptr, &error)) return {};
  // The message is copied before g_clear_error frees it.
  std::string text = error ? error->message : "no program to open " + std::string(uri);
  g_clear_error(&error);
  return fail(text);
}

}  // namespace

Result<void> open_url_with_default(const std::string& url) { return launch_default_for_uri(url.c_str()); }

Result<void> open_path_with_default(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  char* uri = g_file_get_uri(file);
  auto opened = launch_default_for_uri(uri);
  g_free(uri);
  g_object_unref(file);
  return opened;
}

}  // namespace webhost::plugins
