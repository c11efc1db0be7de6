#pragma once
// Building an app package for one processor architecture, and the package files
// that dev push keeps and that publish and dev push take ready-made.
#include <filesystem>
#include <ostream>
#include <string>

#include "app/descriptors.hpp"
#include "core/result.hpp"

namespace qm::pkg {

// The architecture a package of `spec` is built for: `arch` for go, "any" for other runtimes.
std::string packageArch(const app::AppmgrSpec& spec, const std::string& arch);

// Runs npm/go as the runtime needs, stages the files and streams the tar.gz into `archive`;
// gives the package's architecture.
Result<std::string> buildPackage(std::ostream& out, const std::filesystem::path& appDir, const std::string& arch,
                                 const app::AppmgrSpec& spec, const std::filesystem::path& archive);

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

// Writes the package of every regular file below the folder, in walk order, into `archive`.
Result<void> writeTarGz(const std::filesystem::path& dir, const std::filesystem::path& archive);

// A package file written under a temporary name; removed when dropped unless kept.
class PackageFile {
 public:
  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&&) = delete;
  ~PackageFile();

  const std::filesystem::path& path() const { return temporary_; }  // where to write it
  // Moves it to its final place with mode 0644 and gives that path.
  Result<std::filesystem::path> keep();

 private:
  friend Result<PackageFile> devPackageFile(const std::filesystem::path&, const std::string&, const std::string&);
  friend Result<PackageFile> scratchPackageFile();
  PackageFile(std::filesystem::path temporary, std::filesystem::path final)
      : temporary_(std::move(temporary)), final_(std::move(final)) {}
  std::filesystem::path temporary_, final_;
};

// dist/<slug>-<arch>.tar.gz in the app folder, which dev push keeps.
Result<PackageFile> devPackageFile(const std::filesystem::path& appDir, const std::string& slug, const std::string& arch);
// A package that is only uploaded, in the temporary folder.
Result<PackageFile> scratchPackageFile();

// Checks that a ready-made package holds this app's app.json for `arch`.
Result<void> checkPrebuiltPackage(const std::filesystem::path& path, const std::string& arch,
                                  const app::AppmgrSpec& spec);
// The packaged app.json as a record, without defaults.
Result<app::AppmgrSpec> pkgSpecFromTarGz(std::string_view bytes);

}  // namespace qm::pkg
