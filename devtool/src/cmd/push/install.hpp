#pragma once
#include <filesystem>
// The device side of dev push: its processor architecture and the install request.
#include <string>

#include "config/config.hpp"
#include "core/json.hpp"
#include "core/result.hpp"
#include "net/http.hpp"

namespace qm::push {

// "amd64" or "arm64", or an error (the caller treats every error alike).
Result<std::string> deviceArch(net::Client& http, const config::Config& cfg);

struct InstallFields {
  std::string slug, name, icon, platform, version, manifest;
};
// The reply object on success; the error text otherwise, complete for printing.
Result<json::Value> uploadDev(net::Client& http, const config::Config& cfg, const InstallFields& fields,
                              const std::filesystem::path& package);

}  // namespace qm::push
