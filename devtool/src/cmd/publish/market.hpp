#pragma once
#include <filesystem>
// The market requests of publish, each failing with its full message.
#include <cstdint>
#include <ostream>
#include <string>

#include "cmd/publish/payload.hpp"
#include "config/config.hpp"
#include "net/http.hpp"

namespace qm::publish {

struct LocalDescription {
  std::string name, icon, description;
  const json::Value* manifest = nullptr;
};

class Market {
 public:
  Market(net::Client& http, const config::Config& cfg, std::ostream& out) : http_(http), cfg_(cfg), out_(out) {}

  // The id of the account's item for the slug: updated from the local files when it exists, else created.
  Result<int64_t> findOrCreateItem(const LocalDescription& local, const app::AppmgrSpec& spec);

  struct UploadTarget {
    std::string url, method, contentType, objectUrl;
  };
  Result<UploadTarget> uploadURL(int64_t id, const std::string& version, const std::string& arch);
  Result<void> addVersion(int64_t id, const std::string& version, const std::string& arch, const std::string& url,
                          const std::string& sha256, size_t size);
  Result<void> submit(int64_t id);
  // Straight to object storage: only Content-Type, no credentials.
  // Streams the package file to the storage URL.
  Result<void> putOSS(const UploadTarget& target, const std::filesystem::path& package);

 private:
  Result<void> syncItemManifest(const LocalDescription& local, const MarketItem& item, const app::AppmgrSpec& spec);
  Result<std::string> call(const std::string& method, const std::string& path, const std::optional<std::string>& body,
                           const char* what);

  net::Client& http_;
  const config::Config& cfg_;
  std::ostream& out_;
};

}  // namespace qm::publish
