/*
 * Performs one blocking HTTPS GET per call with libcurl, using a fresh handle each time. While the
 * transfer runs, libcurl calls on_body, which shares a Transfer on the caller's stack and sends
 * the body either to the caller's sink or into a string. An HTTP error status is still a
 * successful get, with its body in the response; only a transfer that failed becomes an error.
 */
#include "host/update/http_client.hpp"

#include <curl/curl.h>

#include <memory>

namespace pollux::update {
namespace {

// State of one get, reached by the callback through CURLOPT_WRITEDATA; it must stay alive until
// curl_easy_perform returns.
struct Transfer {
  CURL* curl = nullptr;
  const BodySink* sink = nullptr;
  std::string body;
  bool checked_status = false;
  bool to_sink = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  try {
    // The status is known once body bytes arrive, so the destination is chosen on the first piece
    // and kept for the rest.
    if (!t.checked_status) {
      long status = 0;
      curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
      // An empty std::function, the default argument of get, counts as no sink; calling it would
      // throw.
      t.to_sink = t.sink && *t.sink && status >= 200 && status <= 299;
      t.checked_status = true;
    }
    if (t.to_sink) {
      (*t.sink)(std::string_view(data, length));
    } else {
      t.body.append(data, length);
    }
    return length;
  } catch (...) {
    return 0;  // aborts the transfer; an exception must not cross the C callback
  }
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

CurlHttpClient::CurlHttpClient(std::string user_agent, std::optional<std::filesystem::path> extra_ca_file)
    : user_agent_(std::move(user_agent)), extra_ca_file_(std::move(extra_ca_file)) {}

webhost::Result<HttpResponse> CurlHttpClient::get(const std::string& url, const Headers& headers,
                                                  const BodySink& sink) {
  // Runs once per process, and the static keeps the result: if it failed, later calls fail with
  // the same text.
  static const CURLcode global_init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global_init != CURLE_OK) return webhost::fail(curl_easy_strerror(global_init));
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return webhost::fail("failed to create an HTTP request");

  std::unique_ptr<curl_slist, SlistDeleter> header_list;
  for (const auto& [name, value] : headers) {
    // On failure curl_slist_append returns null and leaves the old list intact, still owned by
    // header_list.
    curl_slist* next = curl_slist_append(header_list.get(), (name + ": " + value).c_str());
    if (!next) return webhost::fail("failed to build the request headers");
    // After the first header, append returns the same head pointer, so ownership is released
    // before reset; otherwise reset would free the list it is about to hold.
    header_list.release();
    header_list.reset(next);
  }

  Transfer transfer;
  transfer.curl = curl.get();
  transfer.sink = &sink;
  char error_text[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals, which would affect the whole process and its other threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, user_agent_.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // The test root takes the place of the bundle file; the system's certificate folder
  // (CURLOPT_CAPATH, left at its default) still supplies the system roots.
  if (extra_ca_file_) curl_easy_setopt(c, CURLOPT_CAINFO, extra_ca_file_->c_str());

  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for every failure; an empty one falls back to the generic
    // text for the code.
    return webhost::fail(std::string("error sending request for url (") + url + "): " +
                         (error_text[0] ? error_text : curl_easy_strerror(code)));
  }
  HttpResponse response;
  // After redirects this is the status of the last response.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace pollux::update
