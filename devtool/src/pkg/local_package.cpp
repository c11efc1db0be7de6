/*
 * Manages package files on disk: it creates them under unique temporary names, moves finished ones
 * into dist/ and compares a ready-made package with the app being registered. A PackageFile owns
 * its temporary file; the caller writes to path() and then either calls keep() or lets the
 * destructor delete the file. The check reads the whole package, takes app.json out of it and
 * compares three of its fields.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "core/files.hpp"
#include "core/text.hpp"
#include "pkg/build.hpp"
#include "pkg/tar_gz.hpp"

namespace qm::pkg {
namespace fs = std::filesystem;

// Emptying the source path hands over ownership; otherwise both destructors could unlink the same
// file.
PackageFile::PackageFile(PackageFile&& other) noexcept
    : temporary_(std::exchange(other.temporary_, {})), final_(std::move(other.final_)) {}

PackageFile::~PackageFile() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Result<fs::path> PackageFile::keep() {
  // mkostemps creates files with mode 0600, so the mode is widened before the rename and the final
  // name does not show up with private permissions.
  if (::chmod(temporary_.c_str(), 0644) != 0) return fail(systemError("chmod", temporary_));
  if (::rename(temporary_.c_str(), final_.c_str()) != 0) return fail(systemError("rename", final_));
  // An empty path tells the destructor that there is nothing left to delete.
  temporary_.clear();
  return final_;
}

namespace {

// An empty, private file named by `pattern` (its "XXXXXX" replaced; `suffix` characters after it).
Result<fs::path> createUnique(std::string pattern, int suffix, const fs::path& folder) {
  const int fd = ::mkostemps(pattern.data(), suffix, O_CLOEXEC);
  if (fd < 0) return fail(systemError("create", folder));
  ::close(fd);
  return fs::path(pattern);
}

}  // namespace

Result<PackageFile> devPackageFile(const fs::path& appDir, const std::string& slug, const std::string& arch) {
  if (isBlank(slug)) return fail("安装包 slug 不能为空");
  if (isBlank(arch) || arch.find('/') != std::string::npos) return fail("安装包架构非法: " + quote(arch));
  const fs::path dist = cleanJoin(appDir, "dist");
  if (auto r = makeDirs(dist, 0755); !r) return Error{r.error()};
  // The temporary file sits in the same folder as the final one, so the rename stays on one file
  // system and replaces an older package in one step. The 7 is the length of ".tar.gz".
  auto temporary = createUnique((dist / ("." + slug + "-" + arch + "-XXXXXX.tar.gz")).string(), 7, dist);
  if (!temporary) return Error{temporary.error()};
  return PackageFile(std::move(*temporary), cleanJoin(dist, slug + "-" + arch + ".tar.gz"));
}

Result<PackageFile> scratchPackageFile() {
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  if (ec) return fail("temporary folder: " + ec.message());
  auto temporary = createUnique((folder / "qm-package-XXXXXX.tar.gz").string(), 7, folder);
  if (!temporary) return Error{temporary.error()};
  // With an empty final path this file has nowhere to be kept; it lasts as long as its object.
  return PackageFile(std::move(*temporary), {});
}

Result<app::AppmgrSpec> pkgSpecFromTarGz(std::string_view bytes) {
  auto appJson = findAppJson(bytes);
  if (!appJson) return Error{appJson.error()};
  return app::parseAppmgr(*appJson, false);
}

Result<void> checkPrebuiltPackage(const fs::path& path, const std::string& arch, const app::AppmgrSpec& spec) {
  auto bytes = readFile(path);
  if (!bytes) return Error{bytes.error()};
  auto packaged = pkgSpecFromTarGz(*bytes);
  if (!packaged) return fail(path.string() + ": " + packaged.error());
  const std::string want = packageArch(spec, arch);
  // For python with arch amd64, want is "any", so a package marked amd64 is refused.
  if (packaged->slug != spec.slug || packaged->version != spec.version || packaged->arch != want)
    return fail(path.string() + " 内 app.json 是 " + packaged->slug + " " + packaged->version + "/" + packaged->arch +
                ",本次登记 " + spec.slug + " " + spec.version + "/" + want + ",请重新打包");
  return {};
}

}  // namespace qm::pkg
