/*
 * Generates appmgr.json for one folder: it settles the slug, makes the folder, then writes the
 * template built from slug and platform. A failing step returns at once, so the success text
 * appears only after the file is written.
 */
#include "cmd/appmgr/appmgr.hpp"

#include <ostream>

#include "app/descriptors.hpp"
#include "app/scaffold.hpp"
#include "core/files.hpp"
#include "core/text.hpp"

namespace qm::cmd {

cli::Exit appmgr(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("appmgr");
  flags.addString("dir", ".", "目标目录(默认当前目录)");
  flags.addString("slug", "", "应用 slug(默认=目录名)");
  flags.addString("platform", "", "平台(可选,如 douyin)");
  flags.addBool("force", false, "已存在时覆盖");
  if (auto o = flags.parse(args, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);

  const std::string& dir = flags.str("dir");
  std::string slug = trim(flags.str("slug"));
  if (slug.empty()) slug = baseName(dir);
  // Checked before makeDirs, so a rejected slug leaves no new folder behind; the check also covers
  // a slug taken from the folder name.
  if (!app::validSlug(slug)) return cli::failure("slug 非法(仅小写字母/数字/连字符): " + quote(slug) + ";用 --slug 指定");
  if (auto r = makeDirs(dir, 0755); !r) return cli::failure("建目录失败: " + r.error());

  const std::filesystem::path file = cleanJoin(dir, "appmgr.json");
  // Without --force an existing file ends the command, so hand edits survive a rerun.
  if (pathExists(file) && !flags.boolean("force")) return cli::failure("appmgr.json 已存在;要覆盖加 --force");
  if (auto r = writeFile(file, app::appmgrTemplate(slug, flags.str("platform")), 0644); !r)
    return cli::failure("写 appmgr.json 失败: " + r.error());

  f.io.out << "✓ 已生成 " << file.string() << "(slug=" << slug << ")\n"
           << "  下一步:核对 version/runtime/arch/run/port_env → qm dev push\n";
  return cli::success();
}

}  // namespace qm::cmd
