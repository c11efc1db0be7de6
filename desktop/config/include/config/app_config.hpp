#pragma once
// Quillmar's compiled-in application configuration and embedded web interface.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "webhost/config.hpp"

namespace quillmar::config {

// The table generated from the web interface's build folder.
webhost::AssetTable embedded_assets();

// 32×32 RGBA, rows from the top.
webhost::Icon default_window_icon();

// The whole configuration the framework builds the application from; made once at start-up.
webhost::AppConfig generate_context(const webhost::AssetTable& assets);

// Label of the one configured window.
inline constexpr std::string_view kMainWindow = "main";

// The host's own commands, every one of them needing a grant.
std::span<const std::string_view> own_command_names();

// The own permission manifest: an allow- and a deny- permission per own command.
inline constexpr std::string_view kOwnManifestName = "__app-acl__";
struct PermissionPair {
  std::string_view command;
  std::string allow;  // "allow-local-read"
  std::string deny;   // "deny-local-read"
};
std::vector<PermissionPair> own_permission_manifest();

// Package and bundle information; nothing reads it at run time.
struct PackageInfo {
  std::string_view name, description, authors;
};
inline constexpr PackageInfo kPackage{"pollux", "分布式 AI Agent 系统 — PC 客户端", "you"};
inline constexpr std::string_view kFrontendDist = "../dist";
inline constexpr std::string_view kBundleIcons[] = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};

}  // namespace quillmar::config
