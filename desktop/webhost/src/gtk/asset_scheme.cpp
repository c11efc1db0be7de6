#include "gtk/asset_scheme.hpp"

#include <libsoup/soup.h>

#include "core/command_authority.hpp"
#include "gtk/gtk_app.hpp"

namespace webhost::gtk {
namespace {

GInputStream* stream_of(std::vector<std::uint8_t> body) {
  auto* owned = new std::vector<std::uint8_t>(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                             owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

std::string caller_origin(WebKitURISchemeRequest* request) {
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    if (const char* origin = soup_message_headers_get_one(headers, "Origin")) return origin;
  }
  return std::string(core::kAppOrigin);
}

void serve(WebKitURISchemeRequest* request, gpointer user_data) {
  auto* app = static_cast<GtkApp*>(user_data);
  try {
    core::AssetResponse r = app->assets().serve(webkit_uri_scheme_request_get_uri(request), caller_origin(request));
    gsize size = r.body.size();
    GInputStream* stream = stream_of(std::move(r.body));
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, r.status, r.status == 200 ? "OK" : "Internal Server Error");
    // The content type must sit in the header map: a separate content-type call is ignored
    // once headers are set.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : r.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
  } catch (...) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "asset server failure");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, GtkApp& app) {
  webkit_web_context_register_uri_scheme(context, kScheme, serve, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  // Local: outside pages can neither load nor frame the app's pages.
  webkit_security_manager_register_uri_scheme_as_local(security, kScheme);
}

}  // namespace webhost::gtk
