/*
 * Holds the help text of the qm command line as a single compile-time constant that needs no setup
 * at run time.
 */
#pragma once
// The tool's usage text, printed unchanged.
#include <string_view>

namespace qm::cli {

// Adjacent literals join into one string, so a line ends only where a piece ends in \n; the
// publish and trace ls entries each span two pieces.
inline constexpr std::string_view kUsage =
    "qm — Quillmar 开发者 CLI(账号鉴权同步自包含应用到 NAS,无需 root SSH)\n"
    "\n"
    "用法:\n"
    "  qm login    --device <url> [--home <Home地址> [--oem KVT]] --user <账号> [--pass <密码>]\n"
    "  qm init     --slug <slug> [--name <名>] [--platform <平台>]   生成应用脚手架(go,建子目录)\n"
    "  qm appmgr   [--dir .] [--slug <slug>] [--platform <平台>] [--force]  就地(重新)生成 appmgr.json\n"
    "  qm dev push [--dir .] [--arch amd64] [--device <url>] [--package <pkg.tar.gz>]  本地构建→装到 NAS 运行\n"
    "  qm publish  [--dir .] [--arch arm64,amd64] [--package <dist/pkg-{arch}.tar.gz>] [--submit]  "
    "发布到社区市场(建条目→传包→登记→提审)\n"
    "  qm status   <slug>\n"
    "  qm logs     <slug> [--lines 200]\n"
    "  qm trace ls [--failed] [--agent <id>] [--root-kind <k>] [--since 2h] [--min-ms N] [--limit 20] "
    "[--cursor c] [--json]\n"
    "  qm trace show <trace_id> [--content] [--json]                 链路树(只看本账号的数据)\n"
    "  qm whoami\n";

}  // namespace qm::cli
