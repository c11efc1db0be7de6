/*
 * Sends requests over one reused libcurl handle. For each hop, send calls perform, which checks
 * the request, sets every option afresh, runs the transfer and collects the reply. Redirects are
 * not left to curl: perform hands back the target and planRedirect decides whether to stop, refuse
 * or go on with a rewritten request. The handle is shared by all calls on a client, so one client
 * must not run two transfers at the same time.
 */
#include <curl/curl.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/files.hpp"

#include "net/http.hpp"
#include "net/redirect.hpp"
#include "net/url.hpp"

namespace qm::net {
namespace {

constexpr int kMaxRedirects = 10;
// Applies to each hop separately, as perform sets it for every transfer.
constexpr long kTimeoutSeconds = 600;

struct Sink {
  std::string body;
  size_t limit = 0;
  bool capped = false;
};

// curl's write callback. With a limit of 10 and 8 bytes held, a chunk of 5 adds 2 bytes, sets
// `capped` and returns 0. curl reports that as a write error, which perform accepts because of the
// flag. The limit counts bytes after decompression.
size_t collect(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t len = size * n;
  if (sink->limit && sink->body.size() + len > sink->limit) {
    sink->body.append(data, sink->limit - sink->body.size());
    sink->capped = true;
    return 0;  // stops the transfer; what was read is enough
  }
  sink->body.append(data, len);
  return len;
}

class CurlClient final : public Client {
 public:
  explicit CurlClient(EnvLookup env) : env_(std::move(env)), h_(curl_easy_init()) {
    if (!h_) throw std::runtime_error("curl_easy_init failed");
  }
  ~CurlClient() override { curl_easy_cleanup(h_); }

  Result<Response> send(const Request& request) override {
    Request current = request;
    for (int hop = 0;; ++hop) {
      std::string location;
      auto response = perform(current, location);
      // An empty location means the reply is final.
      if (!response || location.empty()) return response;
      RedirectStep step = planRedirect(current, response->status, location);
      if (step.kind == RedirectStep::Kind::Stop) return response;
      if (step.kind == RedirectStep::Kind::Refuse) return fail(describe(current) + ": " + step.error);
      // The check comes after planning, so ten redirects are followed and only an eleventh that
      // would be followed is an error.
      if (hop == kMaxRedirects) return fail(describe(current) + ": stopped after 10 redirects");
      current = std::move(step.next);
    }
  }

 private:
  static std::string describe(const Request& r) { return r.method + " \"" + r.url + "\""; }

  Result<Response> perform(const Request& r, std::string& location) {
    if (auto ok = checkRequest(r); !ok) return Error{ok.error()};
    // Parsing succeeded inside checkRequest just above, so `parts` can be dereferenced below
    // without another test.
    auto parts = parseUrl(r.url);

    // Clears the options of the previous request but keeps open connections for reuse.
    curl_easy_reset(h_);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h_, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h_, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Following here would bypass planRedirect, which drops credentials when the origin changes.
    curl_easy_setopt(h_, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps "/../" and "/./" in the path as written instead of letting curl collapse them.
    curl_easy_setopt(h_, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h_, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // An empty string offers every encoding this curl supports and decodes the reply
    // automatically.
    if (r.acceptGzip) curl_easy_setopt(h_, CURLOPT_ACCEPT_ENCODING, "");

    const ProxyChoice proxy = chooseProxy(parts->scheme, parts->host, env_);
    // Set even when empty: an empty string turns proxies off, while leaving the option unset would
    // let curl read the environment itself.
    curl_easy_setopt(h_, CURLOPT_PROXY, proxy.proxy.c_str());
    if (!proxy.noProxy.empty()) curl_easy_setopt(h_, CURLOPT_NOPROXY, proxy.noProxy.c_str());

    curl_slist* headers = nullptr;
    for (const auto& [k, v] : r.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    // A name with nothing after the colon removes a header curl would add by itself. This one
    // avoids the wait for a "100 Continue" reply; the next two suppress the default Accept and the
    // form Content-Type of a POST without a body.
    headers = curl_slist_append(headers, "Expect:");
    if (!hasHeader(r.headers, "Accept")) headers = curl_slist_append(headers, "Accept:");
    if (!r.body && !r.bodyFile && r.form.empty() && !hasHeader(r.headers, "Content-Type"))
      headers = curl_slist_append(headers, "Content-Type:");
    curl_easy_setopt(h_, CURLOPT_HTTPHEADER, headers);

    curl_mime* mime = nullptr;
    std::unique_ptr<FILE, decltype(&std::fclose)> body_file(nullptr, &std::fclose);
    if (!r.form.empty()) {
      mime = curl_mime_init(h_);
      for (const auto& p : r.form) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, p.name.c_str());
        if (p.file.empty()) {
          curl_mime_data(part, p.data.data(), p.data.size());
        } else if (curl_mime_filedata(part, p.file.c_str()) != CURLE_OK) {
          curl_mime_free(mime);
          curl_slist_free_all(headers);
          return fail(describe(r) + ": " + systemError("open", p.file));
        }
        if (!p.filename.empty()) {
          curl_mime_filename(part, p.filename.c_str());
        } else if (!p.file.empty()) {
          // curl_mime_filedata has set the file's base name as the remote name, so it has to be
          // cleared afterwards.
          curl_mime_filename(part, nullptr);  // never the local file's own name
        }
        if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
      }
      curl_easy_setopt(h_, CURLOPT_MIMEPOST, mime);
      // Changes only the method word; curl still sends the body as it would for a POST.
      if (r.method != "POST") curl_easy_setopt(h_, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    } else if (r.bodyFile) {
      body_file.reset(std::fopen(r.bodyFile->c_str(), "rb"));
      struct stat st{};
      if (!body_file || ::fstat(::fileno(body_file.get()), &st) != 0) {
        curl_slist_free_all(headers);
        return fail(describe(r) + ": " + systemError("open", *r.bodyFile));
      }
      curl_easy_setopt(h_, CURLOPT_POST, 1L);
      curl_easy_setopt(h_, CURLOPT_READDATA, body_file.get());  // read by curl's own fread
      // The size is announced up front, so the body goes out with a known length.
      curl_easy_setopt(h_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(st.st_size));
      if (r.method != "POST") curl_easy_setopt(h_, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    } else if (r.method == "GET" && !r.body) {
      curl_easy_setopt(h_, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD" && !r.body) {
      // Tells curl not to wait for a body, which a HEAD reply never has.
      curl_easy_setopt(h_, CURLOPT_NOBODY, 1L);
    } else {
      const std::string& body = r.body ? *r.body : empty_;
      curl_easy_setopt(h_, CURLOPT_POST, 1L);
      // curl keeps this pointer without copying, so the body must outlive the transfer. That is
      // why a missing body refers to the member `empty_` and not to a temporary.
      curl_easy_setopt(h_, CURLOPT_POSTFIELDS, body.data());
      curl_easy_setopt(h_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      if (r.method != "POST") curl_easy_setopt(h_, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }

    Sink sink;
    sink.limit = r.maxBody;
    curl_easy_setopt(h_, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h_, CURLOPT_WRITEDATA, &sink);

    const CURLcode rc = curl_easy_perform(h_);
    long status = 0;
    char* redirect = nullptr;
    curl_easy_getinfo(h_, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(h_, CURLINFO_REDIRECT_URL, &redirect);
    // curl has already resolved a relative Location against the current URL. The string belongs to
    // the handle, so it is copied before the handle is used again.
    if (redirect) location = redirect;
    // The header list and form are used during the transfer and can be freed only after it.
    curl_slist_free_all(headers);
    curl_mime_free(mime);
    // errbuf is local to this call, so the handle must not keep pointing at it.
    curl_easy_setopt(h_, CURLOPT_ERRORBUFFER, nullptr);

    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && sink.capped))
      return fail(describe(r) + ": " + (errbuf[0] ? std::string(errbuf) : curl_easy_strerror(rc)));
    if (status < 300 || status >= 400) location.clear();
    return Response{status, std::move(sink.body)};
  }

  EnvLookup env_;
  CURL* h_;
  const std::string empty_;
};

}  // namespace

std::unique_ptr<Client> makeCurlClient(EnvLookup env) {
  // The static runs curl's global setup once per process, before the first handle is created. A
  // failure is remembered, so later calls throw too.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) throw std::runtime_error("curl_global_init failed");
  return std::make_unique<CurlClient>(std::move(env));
}

}  // namespace qm::net
