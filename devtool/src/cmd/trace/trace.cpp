/*
 * Handles the trace subcommands. trace picks ls or show; each parses its flags, builds a path and
 * gets the body through fetch, which loads the config and insists on a login. With --json the body
 * is only reformatted, so it skips the strict parsing in model.cpp; otherwise it is parsed and
 * handed to the printers. Bad flags or a missing id are reported before any request is sent.
 */
#include "cmd/trace/trace.hpp"

#include <chrono>
#include <map>
#include <ostream>

#include "cmd/trace/print.hpp"
#include "core/escape.hpp"
#include "device/device.hpp"

namespace qm::cmd {
namespace {

// The reply fetched with the session; failures come back as the full message.
Result<std::string> fetch(cli::Factory& f, const std::string& path) {
  const config::Config cfg = f.config.load();
  if (!cfg.loggedIn()) return fail(std::string(device::kNotLoggedIn));
  return device::getAuthed(f.http, path, cfg);
}

// Nanoseconds, so that a --since duration can be subtracted directly.
int64_t nowUnixNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

cli::Exit list(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("trace ls");
  flags.addBool("failed", false, "只看失败(任一 span 出错)");
  flags.addString("agent", "", "员工 ID");
  flags.addString("root-kind", "", "根类型:user_message/interrupt_answer/handoff/cron/task_run/background/app");
  flags.addDuration("since", 0, "0s", "最近多久,如 2h");
  flags.addInt("min-ms", 0, "最短耗时(毫秒)");
  flags.addInt("limit", 20, "条数");
  flags.addString("cursor", "", "翻页游标(上次输出的 next)");
  flags.addBool("json", false, "原样输出 JSON");
  if (auto o = flags.parse(args, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);

  std::map<std::string, std::string> query;  // keys in ascending order
  // Filters left at their defaults are not sent, so the device sees just what was asked for.
  if (flags.boolean("failed")) query["status"] = "error";
  if (!flags.str("agent").empty()) query["agent_id"] = flags.str("agent");
  if (!flags.str("root-kind").empty()) query["root_kind"] = flags.str("root-kind");
  if (const int64_t since = flags.duration("since"); since > 0) {
    const int64_t at = nowUnixNanos() - since;
    // Rounds down to whole seconds, also before 1970, where plain division would round towards
    // zero: -1500000000 becomes -2, not -1. The window can thus grow by a fraction of a second but
    // not shrink.
    query["since"] = trace::utcStamp(at >= 0 ? at / 1000000000 : (at - 999999999) / 1000000000);
  }
  if (flags.integer("min-ms") > 0) query["min_duration_ms"] = std::to_string(flags.integer("min-ms"));
  // Sent even at its default, so the query has at least one member.
  query["limit"] = std::to_string(flags.integer("limit"));
  if (!flags.str("cursor").empty()) query["cursor"] = flags.str("cursor");
  std::string path = "/api/traces?";
  // The first pair follows "?" directly, later ones get "&": --failed alone gives
  // /api/traces?limit=20&status=error.
  for (const auto& [key, value] : query) path += (path.back() == '?' ? "" : "&") + key + "=" + queryEscape(value);

  auto body = fetch(f, path);
  if (!body) return cli::failure(body.error());
  // Leaves before parsing, so a reply that parseList would refuse can still be printed.
  if (flags.boolean("json")) {
    f.io.out << device::pretty(*body) << "\n";
    return cli::success();
  }
  auto reply = trace::parseList(*body);
  if (!reply) return cli::failure("解析失败: " + reply.error());
  trace::printTraceList(f.io.out, *reply);
  return cli::success();
}

cli::Exit show(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("trace show");
  flags.addBool("content", false, "带内容(提示词/输出/工具参数;设备开启 TRACE_CONTENT 才有)");
  flags.addBool("json", false, "原样输出 JSON");
  // Accepts the id before or after the flags. In "show abc --content" it is taken off the front so
  // that parsing starts at the flag; in "show --content abc" it is the first argument left over.
  const bool idFirst = !args.empty() && !args[0].starts_with("-");
  const cli::Args flagArgs = idFirst ? cli::Args(args.begin() + 1, args.end()) : args;
  if (auto o = flags.parse(flagArgs, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);
  std::string id = idFirst ? args[0] : "";
  if (id.empty() && !flags.rest().empty()) id = flags.rest()[0];
  // An empty id is refused, since the path would otherwise name no trace.
  if (id.empty()) return cli::failure("用法: qm trace show <trace_id> [--content] [--json]");

  const bool withContent = flags.boolean("content");
  // Contents are requested only with --content, and the same switch decides whether the tree
  // prints them.
  auto body = fetch(f, "/api/traces/" + pathSegmentEscape(id) + (withContent ? "?content=1" : ""));
  if (!body) return cli::failure(body.error());
  if (flags.boolean("json")) {
    f.io.out << device::pretty(*body) << "\n";
    return cli::success();
  }
  auto detail = trace::parseDetail(*body);
  if (!detail) return cli::failure("解析失败: " + detail.error());
  trace::printTraceTree(f.io.out, *detail, withContent);
  return cli::success();
}

}  // namespace

cli::Exit trace(cli::Factory& f, const cli::Args& args) {
  if (args.empty()) return cli::failure("用法: qm trace ls [筛选] | qm trace show <trace_id> [--content] [--json]");
  // The subcommand name is removed, so list and show see just their own arguments; the empty case
  // has already returned.
  const cli::Args rest(args.begin() + 1, args.end());
  if (args[0] == "ls") return list(f, rest);
  if (args[0] == "show") return show(f, rest);
  return cli::failure("未知子命令: trace " + args[0]);
}

}  // namespace qm::cmd
