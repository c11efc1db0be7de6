#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files.hpp"
#include "core/text.hpp"
#include "pkg/build.hpp"
#include "pkg/tar_gz.hpp"

namespace qm::pkg {
namespace fs = std::filesystem;

Result<fs::path> persistDevPackage(const fs::path& appDir, const std::string& slug, const std::string& arch,
                                   const std::string& bytes) {
  if (isBlank(slug)) return fail("安装包 slug 不能为空");
  if (isBlank(arch) || arch.find('/') != std::string::npos) return fail("安装包架构非法: " + quote(arch));
  const fs::path dist = cleanJoin(appDir, "dist");
  if (auto r = makeDirs(dist, 0755); !r) return Error{r.error()};
  const fs::path final = cleanJoin(dist, slug + "-" + arch + ".tar.gz");
  std::string tmpl = (dist / ("." + slug + "-" + arch + "-XXXXXX.tar.gz")).string();
  const int fd = ::mkostemps(tmpl.data(), 7, O_CLOEXEC);
  if (fd < 0) return fail(systemError("create", dist));
  ::close(fd);
  auto abandon = [&](std::string message) {
    ::unlink(tmpl.c_str());
    return fail(std::move(message));
  };
  if (auto r = writeFile(tmpl, bytes, 0644); !r) return abandon(r.error());
  if (::chmod(tmpl.c_str(), 0644) != 0) return abandon(systemError("chmod", tmpl));
  if (::rename(tmpl.c_str(), final.c_str()) != 0) return abandon(systemError("rename", final));
  return final;
}

Result<app::AppmgrSpec> pkgSpecFromTarGz(std::string_view bytes) {
  auto appJson = findAppJson(bytes);
  if (!appJson) return Error{appJson.error()};
  return app::parseAppmgr(*appJson, false);
}

Result<std::string> readPrebuiltPackage(const fs::path& path, const std::string& arch, const app::AppmgrSpec& spec) {
  auto bytes = readFile(path);
  if (!bytes) return Error{bytes.error()};
  auto packaged = pkgSpecFromTarGz(*bytes);
  if (!packaged) return fail(path.string() + ": " + packaged.error());
  const std::string want = spec.runtime == "go" ? arch : "any";
  if (packaged->slug != spec.slug || packaged->version != spec.version || packaged->arch != want)
    return fail(path.string() + " 内 app.json 是 " + packaged->slug + " " + packaged->version + "/" + packaged->arch +
                ",本次登记 " + spec.slug + " " + spec.version + "/" + want + ",请重新打包");
  return std::move(*bytes);
}

}  // namespace qm::pkg
