#pragma once
// Serves the embedded asset table: a pure function of the request URL. The app's own host gets
// the whole table; each isolated host only the files under its prefix, with its own policy.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "webhost/config.hpp"

namespace webhost::core {

struct AssetResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
  std::string served_path;  // empty on a total miss
};

// What a request is answered with, before the body is expanded.
struct ResolvedAsset {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  const AssetEntry* entry = nullptr;     // nullptr on a total miss (status 500)
  std::span<const std::uint8_t> stream;  // the entry's Brotli stream
};

class AssetServer {
 public:
  AssetServer(const AssetTable& table, std::string policy, std::vector<IsolatedHost> isolated_hosts = {});

  // Status, headers and the stored stream; the caller expands it (as it streams the body).
  ResolvedAsset resolve(std::string_view url, std::string_view caller_origin) const;

  // The whole answer with the body expanded; a stream that does not expand gives 500.
  // `url` is the full request URL ("pollux://localhost/apps/sample?x=1"); `caller_origin`
  // is the origin of the page that asked.
  AssetResponse serve(std::string_view url, std::string_view caller_origin) const;

  // The stored file, expanded; nothing when the path is not in the table.
  std::optional<std::vector<std::uint8_t>> file(std::string_view path) const;
  // Script hashes followed by the page's own inline-script hashes.
  std::vector<std::string_view> hashes_for(std::string_view path) const;

  // The table key a request URL resolves to, before fallbacks ("" when it cannot decode).
  static std::optional<std::string> request_key(std::string_view url);
  // The host name of a request URL ("canvas-runner" for "pollux://canvas-runner/x").
  static std::string_view request_host(std::string_view url);

 private:
  const AssetEntry* find(std::string_view path) const;
  const IsolatedHost* isolated_host(std::string_view host) const;
  ResolvedAsset resolve_isolated(const IsolatedHost& host, std::string_view url) const;
  std::vector<std::string_view> page_hashes(std::string_view path) const;
  bool under_isolated_prefix(std::string_view path) const;

  const AssetTable& table_;
  std::string policy_;
  std::vector<IsolatedHost> isolated_hosts_;
  std::unordered_map<std::string_view, const AssetEntry*> by_path_;
  std::unordered_map<std::string_view, const PageHashes*> page_hashes_;
};

}  // namespace webhost::core
