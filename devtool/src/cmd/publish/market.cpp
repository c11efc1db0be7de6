/*
 * Carries out the market side of publishing over authenticated device requests. The id from
 * findOrCreateItem feeds uploadURL, addVersion and submit, and the target from uploadURL tells
 * putOSS where and how to send the package. Requests to the market API go through call, which puts
 * a step-specific text before the error; putOSS talks to storage directly. The client,
 * configuration and output stream are held by reference and must outlive the object.
 */
#include "cmd/publish/market.hpp"

#include "core/text.hpp"
#include "device/device.hpp"

namespace qm::publish {
namespace {

const std::string kItems = "/api/market/dev/items";

// With id 42 and rest "/submit" this gives /api/market/dev/items/42/submit.
std::string itemPath(int64_t id, const char* rest = "") { return kItems + "/" + std::to_string(id) + rest; }

json::Value text(std::string s) { return json::Value::string(std::move(s)); }

// Returns a reference to one of its arguments, so both must outlive the use of the result. A local
// value of only spaces counts as unset.
const std::string& localOr(const std::string& local, const std::string& item) { return isBlank(local) ? item : local; }

// The object under "data" of a reply; an empty object when the reply does not hold one.
json::Value dataOf(const std::string& body) {
  auto v = json::parse(body);
  if (v && v->isObject())
    if (const json::Value* d = json::findFold(*v, "data"); d && d->isObject()) return *d;
  return json::Value::object();
}

// An unreadable field becomes an empty string, which lets uploadURL handle absent and empty values
// in one way.
std::string lenientString(const json::Value& o, const char* key) {
  auto s = json::stringField(o, key);
  return s ? *s : std::string();
}

}  // namespace

// The what text becomes the prefix of the message the user sees, so callers pass the error on
// without adding their own.
Result<std::string> Market::call(const std::string& method, const std::string& path,
                                 const std::optional<std::string>& body, const char* what) {
  auto reply = device::doAuthed(http_, method, path, body, cfg_);
  if (!reply) return fail(std::string(what) + ": " + reply.error());
  return reply;
}

// Updates an existing item in two layers: the payload starts from the item's stored one, takes the
// manifest's keys, and then gets gaps filled from the spec. Name, description and icon prefer
// local text and fall back to the item's.
Result<void> Market::syncItemManifest(const LocalDescription& local, const MarketItem& item,
                                      const app::AppmgrSpec& spec) {
  auto payload = mergeAppPayload(item.payload, local.manifest);
  if (!payload) return fail("合并 manifest 失败: " + payload.error());
  backfillSpecFields(*payload, spec);
  json::Value body = json::Value::object();
  body.set("kind", text("app"));
  body.set("identifier", text(item.identifier));
  body.set("name", text(localOr(local.name, item.name)));
  body.set("description", text(localOr(local.description, item.description)));
  body.set("icon", text(localOr(local.icon, item.icon)));
  // Category, homepage and tags have no counterpart in LocalDescription, so the item's own values
  // are sent back with the update.
  body.set("category", text(item.category));
  body.set("homepage", text(item.homepage));
  body.set("tags", parseTags(item.tags));
  body.set("version", text(spec.version));
  body.set("payload", std::move(*payload));
  if (auto r = call("PUT", itemPath(item.id), json::write(body), "同步 manifest 失败"); !r) return Error{r.error()};
  out_ << "• 已把 app.json 的 manifest 同步到市场条目(能力/入口以本地为准)\n";
  return {};
}

// Looks for the first listed item whose identifier equals the slug and creates one only when the
// list has no match. A match is sent an update only if there is a local manifest; otherwise its id
// is returned as is.
Result<int64_t> Market::findOrCreateItem(const LocalDescription& local, const app::AppmgrSpec& spec) {
  auto listed = call("GET", kItems, std::nullopt, "查条目失败");
  if (!listed) return Error{listed.error()};
  for (const MarketItem& item : parseItems(*listed)) {
    if (item.identifier != spec.slug) continue;
    if (local.manifest) {
      if (auto r = syncItemManifest(local, item, spec); !r) return Error{r.error()};
    }
    return item.id;
  }
  // A new item has no stored payload, so the merge starts from an empty object and holds just the
  // manifest's keys and the spec's fields.
  auto payload = mergeAppPayload("", local.manifest);
  if (!payload) return fail("组装 payload 失败: " + payload.error());
  backfillSpecFields(*payload, spec);
  json::Value body = json::Value::object();
  body.set("description", text(local.description));
  body.set("icon", text(local.icon));
  body.set("identifier", text(spec.slug));
  body.set("kind", text("app"));
  body.set("name", text(local.name));
  body.set("payload", std::move(*payload));
  body.set("version", text(spec.version));
  auto created = call("POST", kItems, json::write(body), "建条目失败");
  if (!created) return Error{created.error()};
  // Zero stands for "no id": it remains when the reply has no readable id, and the raw reply is
  // then shown in the error.
  int64_t id = 0;
  if (auto r = json::intField(dataOf(*created), "id")) id = *r;
  if (id == 0) return fail("建条目未返回 id: " + trim(*created));
  return id;
}

// Asks for a place to upload one version and architecture. Only the URL is mandatory in the reply;
// a blank method becomes PUT and a blank content type becomes application/gzip, the type named in
// the request.
Result<Market::UploadTarget> Market::uploadURL(int64_t id, const std::string& version, const std::string& arch) {
  json::Value body = json::Value::object();
  body.set("arch", text(arch));
  body.set("content_type", text("application/gzip"));
  body.set("version", text(version));
  auto reply = call("POST", itemPath(id, "/app/upload-url"), json::write(body), "取上传URL失败");
  if (!reply) return Error{reply.error()};
  const json::Value data = dataOf(*reply);
  UploadTarget t{lenientString(data, "upload_url"), lenientString(data, "method"), lenientString(data, "content_type"),
                 lenientString(data, "object_url")};
  if (t.url.empty()) return fail("上传URL为空: " + trim(*reply));
  if (isBlank(t.method)) t.method = "PUT";
  if (isBlank(t.contentType)) t.contentType = "application/gzip";
  return t;
}

// Uses the plain client instead of call, so the session configuration is not involved in the
// storage request. The method and content type must be those of the target, and bodyFile names the
// package instead of loading it into body here.
Result<void> Market::putOSS(const UploadTarget& target, const std::filesystem::path& package) {
  net::Request r;
  r.method = target.method;
  r.url = target.url;
  r.headers = {{"Content-Type", target.contentType}};
  r.bodyFile = package;
  r.acceptGzip = false;
  auto reply = http_.send(r);
  if (!reply) return Error{reply.error()};
  if (reply->status < 300) return {};
  return fail("OSS " + target.method + " " + std::to_string(reply->status) + ": " + trim(reply->body));
}

// Registers an uploaded package under the item; url, sha256 and size must describe the same file
// that was sent.
Result<void> Market::addVersion(int64_t id, const std::string& version, const std::string& arch,
                                const std::string& url, const std::string& sha256, size_t size) {
  json::Value body = json::Value::object();
  body.set("arch", text(arch));
  body.set("package_url", text(url));
  body.set("sha256", text(sha256));
  json::Value n;
  n.kind = json::Kind::Number;
  // JSON numbers are held as double here, which represents byte counts exactly up to 2^53.
  n.number = static_cast<double>(size);
  body.set("size", n);
  body.set("version", text(version));
  if (auto r = call("POST", itemPath(id, "/app/versions"), json::write(body), "登记版本失败"); !r) return Error{r.error()};
  return {};
}

// Sends no body; the id in the path is all the request carries.
Result<void> Market::submit(int64_t id) {
  if (auto r = call("POST", itemPath(id, "/submit"), std::nullopt, "提审失败"); !r) return Error{r.error()};
  return {};
}

}  // namespace qm::publish
