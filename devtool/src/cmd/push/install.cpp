/*
 * Two requests to the logged-in device: one asks for its architecture, the other posts a package
 * with its form fields. Both start from device::authedRequest and turn transport failures and
 * statuses from 300 up into errors.
 */
#include "cmd/push/install.hpp"

#include "core/text.hpp"
#include "device/device.hpp"

namespace qm::push {

// Any other architecture name is an error too, so callers need not check the value again.
Result<std::string> deviceArch(net::Client& http, const config::Config& cfg) {
  auto reply = http.send(device::authedRequest("GET", "/api/apps/dev/arch", std::nullopt, cfg));
  if (!reply) return Error{reply.error()};
  if (reply->status >= 300) return fail("HTTP " + std::to_string(reply->status));
  auto v = json::parse(reply->body);
  if (!v) return Error{v.error()};
  if (auto ok = json::expectObject(*v); !ok) return Error{ok.error()};
  auto arch = json::stringField(*v, "arch");
  if (!arch) return Error{arch.error()};
  if (*arch == "amd64" || *arch == "arm64") return *arch;
  return fail("设备返回未知架构 " + quote(*arch));
}

Result<json::Value> uploadDev(net::Client& http, const config::Config& cfg, const InstallFields& f,
                              const std::filesystem::path& package) {
  net::Request r = device::authedRequest("POST", "/api/apps/dev/install", std::nullopt, cfg);
  // The slug is sent twice, as slug and as app_id.
  r.form = {{"slug", f.slug, "", ""},         {"app_id", f.slug, "", ""},     {"name", f.name, "", ""},
            {"icon", f.icon, "", ""},         {"platform", f.platform, "", ""}, {"version", f.version, "", ""}};
  if (!f.manifest.empty()) r.form.push_back({"manifest", f.manifest, "", ""});
  r.form.push_back({"package", "", f.slug + ".tar.gz", "application/octet-stream", package});
  // Checked before sending so that an unusable address gets its own message, not that of a failed
  // upload.
  if (auto ok = net::checkRequest(r); !ok) return fail("设备地址不可用: " + ok.error());

  auto reply = http.send(r);
  if (!reply) return fail("上传失败: " + reply.error());
  // Stays an empty object when the body is not a JSON object; a success status still counts as
  // success then.
  json::Value object = json::Value::object();
  if (auto v = json::parse(reply->body); v && v->isObject()) object = std::move(*v);
  if (reply->status < 300) return object;
  // A 500 with {"error":"disk full"} ends in "HTTP 500: disk full"; without a text member the
  // trimmed body is shown.
  const json::Value* error = json::findFold(object, "error");
  const std::string detail = error && error->isString() ? error->text : trim(reply->body);
  return fail("设备返回 HTTP " + std::to_string(reply->status) + ": " + detail);
}

}  // namespace qm::push
