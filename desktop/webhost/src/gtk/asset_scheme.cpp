#include "gtk/asset_scheme.hpp"

#include <libsoup/soup.h>

#include "core/command_authority.hpp"
#include "gtk/asset_stream.hpp"
#include "gtk/gtk_app.hpp"

namespace webhost::gtk {
namespace {

std::string caller_origin(WebKitURISchemeRequest* request) {
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    if (const char* origin = soup_message_headers_get_one(headers, "Origin")) return origin;
  }
  return std::string(core::kAppOrigin);
}

const char* reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Internal Server Error";
  }
}

void serve(WebKitURISchemeRequest* request, gpointer user_data) {
  auto* app = static_cast<GtkApp*>(user_data);
  try {
    core::ResolvedAsset r = app->assets().resolve(webkit_uri_scheme_request_get_uri(request), caller_origin(request));
    // Expanded while WebKit reads it: no copy of the file is kept, and large media start at once.
    GInputStream* stream = r.entry ? brotli_input_stream(r.stream) : g_memory_input_stream_new();
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, r.entry ? -1 : 0);
    webkit_uri_scheme_response_set_status(response, r.status, reason_phrase(r.status));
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
  // Display-isolated: only pages of this scheme may load or frame its pages, so outside pages
  // can do neither. Unlike a local scheme, the app's pages may still load the blob: URLs
  // they made themselves.
  webkit_security_manager_register_uri_scheme_as_display_isolated(security, kScheme);
}

}  // namespace webhost::gtk
