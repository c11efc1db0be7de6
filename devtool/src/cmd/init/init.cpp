/*
 * Scaffolds a new app in a folder named after the slug. Flags are checked first, then the folders
 * are made, then four templates are rendered and written one by one through writeIfAbsent, which
 * lets a rerun fill gaps without touching files already there.
 */
#include "cmd/init/init.hpp"

#include <ostream>

#include "app/descriptors.hpp"
#include "app/scaffold.hpp"
#include "core/files.hpp"
#include "core/text.hpp"

namespace qm::cmd {
namespace {

// Writes the file unless something is already there; an existing file is only reported.
Result<void> writeIfAbsent(cli::Io& io, const std::filesystem::path& p, const std::string& content) {
  if (pathExists(p)) {
    io.out << "  跳过已存在 " << p.string() << "\n";
    return {};
  }
  if (auto r = writeFile(p, content, 0644); !r) return fail("写 " + p.string() + " 失败: " + r.error());
  return {};
}

}  // namespace

cli::Exit init(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("init");
  flags.addString("slug", "", "应用 slug(小写字母/数字/连字符)");
  flags.addString("name", "", "显示名(默认=slug)");
  flags.addString("platform", "", "平台(可选,如 douyin)");
  if (auto o = flags.parse(args, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);

  const std::string& slug = flags.str("slug");
  // The slug becomes a folder name as well as template input, so it must pass before a path is
  // built from it.
  if (!app::validSlug(slug)) return cli::failure("需要合法 --slug(仅小写字母/数字/连字符)");
  const std::string name = isBlank(flags.str("name")) ? slug : flags.str("name");
  const std::string& platform = flags.str("platform");

  // The backend path contains the app folder, so this one call prepares the place for all the
  // files below.
  if (auto r = makeDirs(cleanJoin(slug, "backend"), 0755); !r) return cli::failure("建目录失败: " + r.error());
  const std::pair<std::string, std::string> files[] = {
      {"appmgr.json", app::appmgrTemplate(slug, platform)},
      {"app.json", app::appJsonTemplate(slug, name, platform)},
      {"backend/go.mod", app::goModTemplate(slug)},
      {"backend/main.go", app::mainGoTemplate(name)},
  };
  // The first failed write ends the command and leaves the earlier files in place; running it
  // again skips those.
  for (const auto& [rel, content] : files)
    if (auto r = writeIfAbsent(f.io, cleanJoin(slug, rel), content); !r) return cli::failure(r.error());

  f.io.out << "✓ 已生成 " << slug << "/(appmgr.json, app.json, backend/{go.mod,main.go})\n"
           << "  下一步:cd " << slug << " 改代码 → qm dev push(本地跑) → qm publish(上架)\n";
  return cli::success();
}

}  // namespace qm::cmd
