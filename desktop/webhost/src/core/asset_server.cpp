/*
 * Answers requests from the embedded table: the URL becomes a table key, a few spellings of it are
 * tried, and the hit gets its type and, for HTML, a content security policy. resolve() stops at
 * the compressed stream, and serve() adds the expansion. Isolated hosts branch off at the start of
 * resolve() and follow stricter rules. The lookup maps hold views and pointers into the caller's
 * table, so it must outlive the server and stay unchanged.
 */
#include "core/asset_server.hpp"

#include "core/brotli_decode.hpp"
#include "core/csp.hpp"
#include "core/percent_decode.hpp"

namespace webhost::core {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

constexpr std::string_view kEntryPage = "/index.html";

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void set_text_status(ResolvedAsset& r, int status) {
  r.status = status;
  r.headers.emplace_back("Content-Type", "text/plain");
}

}  // namespace

AssetServer::AssetServer(const AssetTable& table, std::string policy, std::vector<IsolatedHost> isolated_hosts)
    : table_(table), policy_(std::move(policy)), isolated_hosts_(std::move(isolated_hosts)) {
  by_path_.reserve(table.entries.size());
  // emplace keeps the first entry when two share a path.
  for (const auto& e : table.entries) by_path_.emplace(e.path, &e);
  for (const auto& p : table.page_hashes) page_hashes_.emplace(p.path, &p);
}

const AssetEntry* AssetServer::find(std::string_view path) const {
  auto it = by_path_.find(path);
  return it == by_path_.end() ? nullptr : it->second;
}

// Takes the exact key, with no fallback spellings. The range is checked first because subspan past
// the end is undefined; a stream that does not expand also gives nothing.
std::optional<std::vector<std::uint8_t>> AssetServer::file(std::string_view path) const {
  const AssetEntry* e = find(path);
  if (!e || e->offset + e->length > table_.blob.size()) return std::nullopt;
  return brotli_decode(table_.blob.subspan(e->offset, e->length));
}

std::vector<std::string_view> AssetServer::page_hashes(std::string_view path) const {
  auto it = page_hashes_.find(path);
  if (it == page_hashes_.end()) return {};
  return {it->second->hashes.begin(), it->second->hashes.end()};
}

std::vector<std::string_view> AssetServer::hashes_for(std::string_view path) const {
  std::vector<std::string_view> out(table_.script_hashes.begin(), table_.script_hashes.end());
  auto own = page_hashes(path);
  out.insert(out.end(), own.begin(), own.end());
  return out;
}

std::string_view AssetServer::request_host(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos) return {};
  auto rest = url.substr(sep + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  return rest.substr(0, rest.find(':'));
}

const IsolatedHost* AssetServer::isolated_host(std::string_view host) const {
  for (const auto& h : isolated_hosts_) {
    if (h.host == host) return &h;
  }
  return nullptr;
}

bool AssetServer::under_isolated_prefix(std::string_view path) const {
  for (const auto& h : isolated_hosts_) {
    if (starts_with(path, h.asset_prefix)) return true;
  }
  return false;
}

// Only the files under the host's prefix, no fallback page, no cross-origin grant: the app's
// own files and its policy never reach this origin.
ResolvedAsset AssetServer::resolve_isolated(const IsolatedHost& host, std::string_view url) const {
  ResolvedAsset r;
  if (auto key = request_key(url)) {
    // The prefix is not added here; the URL's own path must carry it. With the prefix "/runner/",
    // "/runner/a" also tries "/runner/a.html" and "/runner/a/index.html", while "/b" ends in 404.
    for (const std::string& candidate : {*key, *key + ".html", *key + "/index.html"}) {
      if (starts_with(candidate, host.asset_prefix) && (r.entry = find(candidate))) break;
    }
  }
  if (r.entry && r.entry->offset + r.entry->length > table_.blob.size()) r.entry = nullptr;
  if (!r.entry) {
    set_text_status(r, 404);
    return r;
  }
  r.stream = table_.blob.subspan(r.entry->offset, r.entry->length);
  r.headers.emplace_back("Content-Type", r.entry->mime);
  if (ends_with(r.entry->path, ".html")) {
    // Browsers ignore 'unsafe-inline' once a policy lists a hash, so a policy that relies on it
    // must get none. Otherwise the page's own hashes are used, without the table-wide ones.
    auto hashes = allows_inline_scripts(host.csp) ? std::vector<std::string_view>{} : page_hashes(r.entry->path);
    r.headers.emplace_back("Content-Security-Policy", policy_with_script_hashes(host.csp, hashes));
  }
  return r;
}

std::optional<std::string> AssetServer::request_key(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  if (auto sep = url.find("://"); sep != std::string_view::npos) {
    auto rest = url.substr(sep + 3);
    auto slash = rest.find('/');
    url = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  if (!url.empty() && url.back() == '/') url.remove_suffix(1);
  auto decoded = percent_decode_utf8(url);
  if (!decoded) return std::nullopt;
  // The root's single slash was removed above, so an empty text here means the entry page.
  if (decoded->empty()) return std::string(kEntryPage);
  std::string_view rest = *decoded;
  if (rest.front() == '/') rest.remove_prefix(1);
  return "/" + std::string(rest);
}

ResolvedAsset AssetServer::resolve(std::string_view url, std::string_view caller_origin) const {
  if (const IsolatedHost* host = isolated_host(request_host(url))) return resolve_isolated(*host, url);
  ResolvedAsset r;
  if (auto key = request_key(url)) {
    for (const std::string& candidate : {*key, *key + ".html", *key + "/index.html"}) {
      // runner pages are served by their own host only, never with the app's policy
      if (!under_isolated_prefix(candidate) && (r.entry = find(candidate))) break;
    }
  }
  // Unknown paths, and URLs that do not decode, get the entry page with status 200, so a route
  // known only to the page's script still loads.
  if (!r.entry) r.entry = find(kEntryPage);
  if (r.entry && r.entry->offset + r.entry->length > table_.blob.size()) r.entry = nullptr;
  // Added before the miss check, so the 500 answer carries the grant too.
  if (!caller_origin.empty()) r.headers.emplace_back("Access-Control-Allow-Origin", caller_origin);
  if (!r.entry) {
    set_text_status(r, 500);
    return r;
  }
  r.stream = table_.blob.subspan(r.entry->offset, r.entry->length);
  r.headers.emplace_back("Content-Type", r.entry->mime);
  if (ends_with(r.entry->path, ".html")) {
    // Hashes follow the file served, not the path asked for; after a fallback they must be the
    // entry page's.
    r.headers.emplace_back("Content-Security-Policy", policy_with_script_hashes(policy_, hashes_for(r.entry->path)));
  }
  return r;
}

AssetResponse AssetServer::serve(std::string_view url, std::string_view caller_origin) const {
  ResolvedAsset resolved = resolve(url, caller_origin);
  AssetResponse response;
  response.status = resolved.status;
  response.headers = std::move(resolved.headers);
  if (!resolved.entry) return response;
  auto body = brotli_decode(resolved.stream);
  if (!body) {
    response.status = 500;
    // The type and policy described a page that is no longer sent. The cross-origin grant stays,
    // so the calling page can still read the 500; served_path stays empty.
    std::erase_if(response.headers, [](const auto& h) { return h.first != "Access-Control-Allow-Origin"; });
    response.headers.emplace_back("Content-Type", "text/plain");
    return response;
  }
  response.served_path = std::string(resolved.entry->path);
  response.body = std::move(*body);
  return response;
}

}  // namespace webhost::core
