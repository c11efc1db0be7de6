/*
 * Brings an app from its source directory to the market. Flags, login, descriptor and ready
 * packages are checked before the market is contacted; then the item is found or created, and its
 * id ties the later calls together. For each architecture a package is taken or built, hashed,
 * uploaded and registered, in that order. Submission for review comes last and once per item. A
 * failing step ends the run at once, and versions registered before it are not taken back here.
 */
#include "cmd/publish/publish.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "cmd/publish/market.hpp"
#include "core/sha256.hpp"
#include "core/text.hpp"
#include "device/device.hpp"
#include "pkg/build.hpp"

namespace qm::cmd {
namespace {

// The error_code overload does not throw; a size that cannot be read becomes 0.
uint64_t fileSize(const std::filesystem::path& p) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(p, ec);
  return ec ? 0 : size;
}

void defineFlags(cli::FlagSet& flags) {
  flags.addString("dir", ".", "应用源目录");
  flags.addString("arch", "arm64,amd64", "go 应用要发布的架构(逗号分隔);node/python 忽略");
  flags.addBool("submit", false, "上传后提交审核");
  flags.addString("package", "", "直接上传已打好的 .tar.gz,{arch} 代表架构,如 dist/pkg-{arch}.tar.gz;不再本地构建");
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, or the loop would keep finding it.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
  return s;
}

}  // namespace

cli::Exit publish(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("publish");
  defineFlags(flags);
  if (auto o = flags.parse(args, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);
  std::ostream& out = f.io.out;
  const config::Config cfg = f.config.load();
  if (!cfg.loggedIn()) return cli::failure(std::string(device::kNotLoggedIn));

  const std::filesystem::path dir = flags.str("dir");
  auto spec = app::readAppmgr(dir);
  if (!spec) return cli::failure(spec.error());
  if (!app::validSlug(spec->slug)) return cli::failure("appmgr.json slug 非法: " + quote(spec->slug));

  const app::Manifest manifest = app::readManifest(dir);
  const app::EntryUrlResult entry = app::ensureEntryURL(manifest.bytes, spec->slug);
  if (entry.added) out << "• app.json 缺 manifest.entry_url,已自动补 /app/" << spec->slug << "/\n";
  // Stays empty when there is no manifest text or it does not parse; neither stops the publish.
  std::optional<json::Value> manifestValue;
  if (!entry.bytes.empty())
    if (auto v = json::parse(entry.bytes)) manifestValue = std::move(*v);

  // An app whose runtime is not go gets a single package named "any", whatever --arch says.
  const std::vector<std::string> archs =
      spec->runtime == "go" ? publish::splitCSV(flags.str("arch")) : std::vector<std::string>{"any"};

  // Checking the whole set here means a bad second package is noticed before an item is created or
  // the first one is uploaded.
  std::map<std::string, std::filesystem::path> prebuilt;
  if (const std::string& pattern = flags.str("package"); !pattern.empty()) {
    // Without the placeholder each architecture would resolve to the same file.
    if (archs.size() > 1 && !contains(pattern, "{arch}"))
      return cli::failure("发布多个架构时 --package 路径必须含 {arch}");
    for (const auto& arch : archs) {
      const std::string path = replaceAll(pattern, "{arch}", arch);
      if (auto ok = pkg::checkPrebuiltPackage(path, arch, *spec); !ok)
        return cli::failure("安装包(" + arch + ")不可用: " + ok.error());
      prebuilt[arch] = path;
    }
  }

  // Holds a pointer into manifestValue, which therefore has to stay alive and unchanged while
  // local is in use.
  publish::LocalDescription local{manifest.name, manifest.icon, app::readDesc(dir),
                                  manifestValue ? &*manifestValue : nullptr};
  publish::Market market(f.http, cfg, out);
  auto id = market.findOrCreateItem(local, *spec);
  if (!id) return cli::failure(id.error());
  out << "• 市场条目 id=" << *id << " (" << spec->slug << ")\n";

  // A copy, because a build may replace the name below.
  for (std::string arch : archs) {
    out << "— arch " << arch << " —\n";
    // Built into a temporary file and streamed from there: never held in memory.
    std::optional<pkg::PackageFile> scratch;
    std::filesystem::path package;
    if (auto it = prebuilt.find(arch); it != prebuilt.end()) {
      package = it->second;
      out << "• 使用已打好的安装包 (" << fileSize(package) << " bytes)\n";
    } else {
      auto file = pkg::scratchPackageFile();
      if (!file) return cli::failure("组包(" + arch + ")失败: " + file.error());
      // Kept outside this branch: package is just a path, and hashing and upload still need the
      // file behind it.
      scratch.emplace(std::move(*file));
      auto built = pkg::buildPackage(out, dir, arch, *spec, scratch->path());
      if (!built) return cli::failure("组包(" + arch + ")失败: " + built.error());
      package = scratch->path();
      // From here on the name the build reported is used for the upload address and the
      // registration.
      arch = *built;
    }
    const auto digest = sha256HexOfFile(package);
    if (!digest) return cli::failure(digest.error());
    const uint64_t size = fileSize(package);
    auto target = market.uploadURL(*id, spec->version, arch);
    if (!target) return cli::failure(target.error());
    out << "• 直传 OSS…\n";
    if (auto r = market.putOSS(*target, package); !r) return cli::failure("上传 OSS 失败: " + r.error());
    // Registration needs the object's address and digest, so it follows a successful upload.
    if (auto r = market.addVersion(*id, spec->version, arch, target->objectUrl, *digest, size); !r)
      return cli::failure(r.error());
    out << "  ✓ " << arch << " 包已登记 (v" << spec->version << ", " << size << " bytes)\n";
  }

  if (!flags.boolean("submit")) {
    out << "✓ 版本已上传(未提审)。加 --submit 提交审核,或在客户端开发者中心提交。\n";
    return cli::success();
  }
  if (auto r = market.submit(*id); !r) return cli::failure(r.error());
  out << "✓ 已提交审核,等管理员通过后上架。\n";
  return cli::success();
}

}  // namespace qm::cmd
