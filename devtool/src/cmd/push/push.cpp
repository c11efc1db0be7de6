/*
 * Installs an app on the device straight from its source directory. The target address and
 * architecture are settled first, since both the package check and the build depend on the
 * architecture. Then the descriptors are read, a package is taken or built into a local file, and
 * that file is uploaded with fields drawn from appmgr.json and the manifest. Each failure ends the
 * run with its message, except a failed architecture probe, which falls back to the flag's
 * default.
 */
#include "cmd/push/push.hpp"

#include <ostream>

#include "app/descriptors.hpp"
#include "cmd/push/install.hpp"
#include "core/files.hpp"
#include "core/text.hpp"
#include "device/device.hpp"
#include "pkg/build.hpp"

namespace qm::cmd {
namespace {

void defineFlags(cli::FlagSet& flags) {
  flags.addString("dir", ".", "应用源目录(含 appmgr.json、可选 app.json、backend/)");
  flags.addString("arch", "amd64", "目标设备架构:amd64 | arm64(默认自动探测目标设备架构)");
  flags.addString("device", "", "覆盖已登录设备地址");
  flags.addString("package", "",
                  "直接上传已打好的 .tar.gz(应用自带 build-package.sh、包里不止一个后端二进制时用);不再本地构建");
}

}  // namespace

cli::Exit push(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("push");
  defineFlags(flags);
  if (auto o = flags.parse(args, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);
  std::ostream& out = f.io.out;

  config::Config cfg = f.config.load();
  // Done before the login check and the probe, so both see the overriding address.
  if (!flags.str("device").empty()) cfg.device = device::baseURL(flags.str("device"));  // this run only
  if (!cfg.loggedIn()) return cli::failure(std::string(device::kNotLoggedIn));

  std::string arch = flags.str("arch");
  // An explicit --arch skips the probe. Otherwise the device's answer wins, and if the probe fails
  // the default amd64 stays without a message.
  if (!flags.given("arch")) {
    if (auto probed = push::deviceArch(f.http, cfg)) {
      if (*probed != arch) out << "• 自动探测到设备架构 " << *probed << ",按此编译\n";
      arch = *probed;
    }
  }

  const std::filesystem::path dir = flags.str("dir");
  auto spec = app::readAppmgr(dir);
  if (!spec) return cli::failure(spec.error());
  if (!app::validSlug(spec->slug))
    return cli::failure("appmgr.json 的 slug 非法(仅小写字母/数字/连字符): " + quote(spec->slug));

  const app::Manifest manifest = app::readManifest(dir);
  const app::EntryUrlResult entry = app::ensureEntryURL(manifest.bytes, spec->slug);
  if (entry.added)
    out << "• app.json 缺 manifest.entry_url,已自动补 /app/" << spec->slug
        << "/(客户端靠它在 iframe 里加载应用页面)\n";

  std::filesystem::path package;
  if (const std::string& prebuilt = flags.str("package"); !prebuilt.empty()) {
    // The ready package is checked against the architecture settled above, which may come from the
    // probe.
    if (auto ok = pkg::checkPrebuiltPackage(prebuilt, arch, *spec); !ok)
      return cli::failure("安装包不可用: " + ok.error());
    package = prebuilt;
    out << "• 使用已打好的安装包: " << prebuilt << "\n";
  } else {
    // Built straight into its place in dist/, then uploaded from there: never held in memory.
    auto file = pkg::devPackageFile(dir, spec->slug, pkg::packageArch(*spec, arch));
    if (!file) return cli::failure("保存本地安装包失败: " + file.error());
    if (auto built = pkg::buildPackage(out, dir, arch, *spec, file->path()); !built)
      return cli::failure("组包失败: " + built.error());
    // The upload uses the path keep() returns; file itself goes out of scope with this branch.
    auto saved = file->keep();
    if (!saved) return cli::failure("保存本地安装包失败: " + saved.error());
    out << "• 已生成本地安装包: " << saved->string() << "\n";
    package = std::move(*saved);
  }

  out << "• 上传到 " << cfg.device << " …\n";
  // Filled by position, and the members are all strings, so a swapped pair would still compile. A
  // blank manifest name falls back to the slug, and the platform in appmgr.json goes before the
  // manifest's. The manifest sent is the text after the entry_url step, not the bytes as read.
  push::InstallFields fields{spec->slug,
                             isBlank(manifest.name) ? spec->slug : manifest.name,
                             manifest.icon,
                             isBlank(spec->platform) ? manifest.platform : spec->platform,
                             spec->version,
                             entry.bytes};
  auto reply = push::uploadDev(f.http, cfg, fields, package);
  if (!reply) return cli::failure(reply.error());
  // A success reply may be an empty object, so each of these lookups can come back null.
  out << "✓ 已装到设备:slug=" << json::plain(json::findFold(*reply, "slug"))
      << " version=" << json::plain(json::findFold(*reply, "version"))
      << " port=" << json::plain(json::findFold(*reply, "port")) << "\n"
      << "  查看:qm status " << spec->slug << "   /   qm logs " << spec->slug << "\n";
  return cli::success();
}

}  // namespace qm::cmd
