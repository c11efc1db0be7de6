/*
 * Chooses the folder to package, copies its files into the staging folder and packs a folder into
 * a tar.gz. resolveContentDir decides between a dist folder and the app folder itself, and
 * stageSource walks the chosen one, filtering entries before copying them. writeTarGz then walks
 * the folder it is given and feeds each file to a TarGzWriter, whose sink writes straight to the
 * archive's descriptor. In both walks the callback steers: it continues, skips a folder or ends
 * the walk with an error.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/files.hpp"
#include "core/text.hpp"
#include "pkg/build.hpp"
#include "pkg/tar_gz.hpp"
#include "pkg/walk.hpp"

namespace qm::pkg {
namespace fs = std::filesystem;
namespace {

bool isFolder(const fs::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty path stands for failure, so callers must test for it before comparing: two failed
// lookups would compare equal.
fs::path realPath(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::canonical(p, ec);
  return ec ? fs::path() : r;
}

// Compares whole path components, so /srv/app2 is not inside /srv/app although the text begins
// alike. A folder counts as inside itself.
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

bool isSkippedName(const std::string& name) {
  return name == ".git" || name == "dist" || name == ".DS_Store" || name == "node_modules_cache";
}

// A package this tool wrote into dist/ earlier: <slug>-<arch>.tar.gz or its temporary form.
bool isOwnPackage(const std::string& name, const std::string& slug) {
  auto endsWith = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  // For slug shop this matches shop-amd64.tar.gz and .shop-amd64-Ab12Cd.tar.gz, the two name forms
  // devPackageFile creates.
  return endsWith(".tar.gz") && (startsWith(name, slug + "-") || startsWith(name, "." + slug + "-"));
}

// Copies the data ranges of `in` into `out` in the kernel, leaving holes as holes, so a large
// sparse file costs neither memory nor disk space.
Result<void> copyData(int in, int out, const fs::path& source, const fs::path& target) {
  struct stat st{};
  if (::fstat(in, &st) != 0) return fail(systemError("stat", source));
  // For a 1052672-byte file whose first 1048576 bytes are a hole, SEEK_DATA gives 1048576 and
  // SEEK_HOLE gives 1052672, so only 4096 bytes are copied. The end of a file counts as a hole, so
  // SEEK_HOLE also succeeds for a file without gaps.
  for (off_t at = 0; at < st.st_size;) {
    off_t data = ::lseek(in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    if (data < 0) return fail(systemError("seek", source));
    off_t hole = ::lseek(in, data, SEEK_HOLE);
    if (hole < 0) return fail(systemError("seek", source));
    hole = std::min<off_t>(hole, st.st_size);
    // copy_file_range advances both offsets itself. They start equal, so the data lands at the
    // same position in the copy.
    for (off_t from = data, to = data; from < hole;) {
      const ssize_t n = ::copy_file_range(in, &from, out, &to, static_cast<size_t>(hole - from), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(systemError("write", target));
      if (n == 0) break;  // the file shrank meanwhile
    }
    at = hole;
  }
  // Sets the full length, which a trailing hole needs because no copy reached it.
  if (::ftruncate(out, st.st_size) != 0) return fail(systemError("write", target));
  return {};
}

Result<void> copyFile(const fs::path& source, const fs::path& target, mode_t mode) {
  if (auto r = makeDirs(target.parent_path(), 0755); !r) return r;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(systemError("open", source));
  // A mode without write permission is no obstacle: it governs later opens, not the descriptor
  // returned by this creating call.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (out < 0) {
    // The error is built before close, which may overwrite errno.
    Error e = fail(systemError("open", target));
    ::close(in);
    return e;
  }
  auto copied = copyData(in, out, source, target);
  ::close(in);
  // A failed close can be the first sign of a lost write, but an earlier copy error takes
  // precedence.
  if (::close(out) != 0 && copied) return fail(systemError("close", target));
  return copied;
}

// Whether the folder holds anything besides this tool's own packages of the app
// (dev push keeps its copy in dist/, which must not turn dist/ into the content folder).
bool hasContent(const fs::path& dir, const std::string& slug) {
  std::error_code ec;
  // An iteration error ends the loop, so an unreadable folder counts as having no content.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (!isOwnPackage(it->path().filename().string(), slug)) return true;
  return false;
}

}  // namespace

Result<ContentDir> resolveContentDir(const fs::path& appDir, const app::AppmgrSpec& spec) {
  std::string name = trim(spec.dist);
  const fs::path defaultDist = cleanJoin(appDir, "dist");
  // Only a missing dist setting triggers this search. A configured name that is not a folder falls
  // back to the app folder below.
  if (name.empty() && isFolder(defaultDist) && hasContent(defaultDist, spec.slug)) name = "dist";
  if (name.empty()) return ContentDir{appDir, true};
  const fs::path candidate = cleanJoin(appDir, name);
  if (!isFolder(candidate)) return ContentDir{appDir, true};
  const fs::path realApp = realPath(appDir);
  const fs::path realContent = realPath(candidate);
  // Both paths have their links resolved first, so a dist that links to a place outside the app is
  // caught.
  if (realApp.empty() || realContent.empty() || !isInside(realContent, realApp))
    return fail("dist 不在应用目录之内,拒绝打包: " + candidate.string());
  // A setting of "." resolves to the app folder itself and is reported as such.
  return ContentDir{candidate, realContent == realApp};
}

Result<void> stageSource(const fs::path& content, const fs::path& staging, const std::string& slug) {
  struct stat stagingStat{};
  if (::stat(staging.c_str(), &stagingStat) != 0) return fail(systemError("stat", staging));
  const fs::path realContent = realPath(content);
  // Earlier packages live in <app>/dist; when that is the content folder they stay out.
  const bool contentIsOutput = !realContent.empty() && realContent == realPath(content.parent_path() / "dist") &&
                               content.filename() == "dist";
  return walk(content, [&](const WalkEntry& e) -> Result<Visit> {
    if (e.rel.empty()) return Visit::Continue;
    const std::string name = e.path.filename().string();
    const bool folder = S_ISDIR(e.st.st_mode);
    // These names are dropped at every depth and before the link check, so a symbolic link called
    // dist is passed over rather than refused.
    if (isSkippedName(name)) return folder ? Visit::SkipFolder : Visit::Continue;
    const bool atRoot = e.rel.find('/') == std::string::npos;
    // Only the root descriptors are left out, since buildPackage writes its own app.json there;
    // the same names in subfolders are copied.
    if (atRoot && (name == "appmgr.json" || name == "app.json")) return Visit::Continue;
    // The temporary folder may lie below the content folder. Device and inode identify it under
    // whatever path it is reached, and skipping it keeps the copy from feeding on its own output.
    if (folder && e.st.st_dev == stagingStat.st_dev && e.st.st_ino == stagingStat.st_ino) return Visit::SkipFolder;
    if (S_ISLNK(e.st.st_mode)) return fail("拒绝打包符号链接: " + e.path.string());
    if (!folder && !S_ISREG(e.st.st_mode)) return fail("拒绝打包特殊文件: " + e.path.string());
    if (name.find('\\') != std::string::npos) return fail("文件名含反斜杠,拒绝打包: " + e.path.string());
    if (!folder && atRoot && contentIsOutput && isOwnPackage(name, slug)) return Visit::Continue;
    const fs::path target = staging / e.rel;
    if (folder) {
      if (auto r = makeDirs(target, 0755); !r) return Error{r.error()};
      return Visit::Continue;
    }
    if (auto r = copyFile(e.path, target, e.st.st_mode & 07777); !r) return Error{r.error()};
    return Visit::Continue;
  });
}

Result<void> writeTarGz(const fs::path& dir, const fs::path& archive) {
  const int fd = ::open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(systemError("open", archive));
  TarGzWriter writer([&](std::string_view bytes) { return writeAll(fd, bytes, archive); });
  auto walked = walk(dir, [&](const WalkEntry& e) -> Result<Visit> {
    // Folders get no entry of their own and survive only in file names, so an empty folder is
    // absent from the package.
    if (S_ISDIR(e.st.st_mode)) return Visit::Continue;
    if (!S_ISREG(e.st.st_mode)) return fail("拒绝打包特殊文件: " + e.rel);
    if (e.rel.find('\\') != std::string::npos) return fail("文件名含反斜杠,拒绝打包: " + e.rel);
    const int in = ::open(e.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(systemError("open", e.path));
    // The size seen by the walk is a promise: addFrom must deliver exactly that many bytes after
    // the header.
    const EntryHead head{e.rel, static_cast<uint32_t>(e.st.st_mode & 07777), e.st.st_mtim.tv_sec,
                         static_cast<uint64_t>(e.st.st_size)};
    auto added = writer.addFrom(head, in, e.path.string());
    ::close(in);
    if (!added) return Error{added.error()};
    return Visit::Continue;
  });
  // The end blocks and gzip trailer are written only after a complete walk, and before the
  // descriptor used by the sink is closed.
  if (walked) walked = writer.finish();
  if (::close(fd) != 0 && walked) return fail(systemError("close", archive));
  return walked;
}

}  // namespace qm::pkg
