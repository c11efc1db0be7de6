#pragma once
// Building an app package for one processor architecture, and the package files
// that dev push keeps and that publish and dev push take ready-made.
#include <filesystem>
#include <ostream>
#include <string>

#include "app/descriptors.hpp"
#include "core/result.hpp"

namespace qm::pkg {

struct Package {
  std::string bytes;
  std::string arch;
};

// Runs npm/go as the runtime needs, stages the files and returns the tar.gz.
Result<Package> buildPackage(std::ostream& out, const std::filesystem::path& appDir, const std::string& arch,
                             const app::AppmgrSpec& spec);

Result<void> buildFrontend(std::ostream& out, const std::filesystem::path& appDir);
Result<bool> hasPackageJSON(const std::filesystem::path& dir);
// The child environment of the go build: GOOS, GOARCH and the cgo settings.
std::vector<std::string> goEnvironment(const std::string& arch);
Result<void> buildGo(const std::filesystem::path& appDir, const std::string& arch, const std::filesystem::path& output);

struct ContentDir {
  std::filesystem::path path;
  bool isAppDir = false;
};
// The folder whose files a non-go package holds; a `dist` outside the app folder is refused.
Result<ContentDir> resolveContentDir(const std::filesystem::path& appDir, const app::AppmgrSpec& spec);

// Copies the content folder's regular files into the staging folder, leaving out
// .git, dist, .DS_Store, node_modules_cache, the root descriptors and earlier
// packages of this app; symbolic links and special files are refused.
Result<void> stageSource(const std::filesystem::path& content, const std::filesystem::path& staging,
                         const std::string& slug);

// The package bytes of every regular file below the folder, in walk order.
Result<std::string> tarGz(const std::filesystem::path& dir);

Result<std::filesystem::path> persistDevPackage(const std::filesystem::path& appDir, const std::string& slug,
                                                const std::string& arch, const std::string& bytes);
Result<std::string> readPrebuiltPackage(const std::filesystem::path& path, const std::string& arch,
                                        const app::AppmgrSpec& spec);
// The packaged app.json as a record, without defaults.
Result<app::AppmgrSpec> pkgSpecFromTarGz(std::string_view bytes);

}  // namespace qm::pkg
