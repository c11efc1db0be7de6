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

}  // namespace

AssetServer::AssetServer(const AssetTable& table, std::string policy)
    : table_(table), policy_(std::move(policy)) {
  by_path_.reserve(table.entries.size());
  for (const auto& e : table.entries) by_path_.emplace(e.path, &e);
  for (const auto& p : table.page_hashes) page_hashes_.emplace(p.path, &p);
}

const AssetEntry* AssetServer::find(std::string_view path) const {
  auto it = by_path_.find(path);
  return it == by_path_.end() ? nullptr : it->second;
}

std::optional<std::vector<std::uint8_t>> AssetServer::file(std::string_view path) const {
  const AssetEntry* e = find(path);
  if (!e || e->offset + e->length > table_.blob.size()) return std::nullopt;
  return brotli_decode(table_.blob.subspan(e->offset, e->length));
}

std::vector<std::string_view> AssetServer::hashes_for(std::string_view path) const {
  std::vector<std::string_view> out(table_.script_hashes.begin(), table_.script_hashes.end());
  if (auto it = page_hashes_.find(path); it != page_hashes_.end()) {
    out.insert(out.end(), it->second->hashes.begin(), it->second->hashes.end());
  }
  return out;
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
  if (decoded->empty()) return std::string(kEntryPage);
  std::string_view rest = *decoded;
  if (rest.front() == '/') rest.remove_prefix(1);
  return "/" + std::string(rest);
}

AssetResponse AssetServer::serve(std::string_view url, std::string_view caller_origin) const {
  AssetResponse response;
  const AssetEntry* entry = nullptr;
  if (auto key = request_key(url)) {
    for (const std::string& candidate : {*key, *key + ".html", *key + "/index.html"}) {
      if ((entry = find(candidate))) break;
    }
  }
  if (!entry) entry = find(kEntryPage);
  std::optional<std::vector<std::uint8_t>> body;
  if (entry) body = file(entry->path);
  if (!caller_origin.empty()) response.headers.emplace_back("Access-Control-Allow-Origin", caller_origin);
  if (!body) {
    response.status = 500;
    response.headers.emplace_back("Content-Type", "text/plain");
    return response;
  }
  response.served_path = std::string(entry->path);
  response.body = std::move(*body);
  response.headers.emplace_back("Content-Type", entry->mime);
  if (ends_with(entry->path, ".html")) {
    auto hashes = hashes_for(entry->path);
    response.headers.emplace_back("Content-Security-Policy",
                                  policy_with_script_hashes(policy_, hashes));
  }
  return response;
}

}  // namespace webhost::core
