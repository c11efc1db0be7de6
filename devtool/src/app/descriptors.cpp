/*
 * Reads an app folder's two JSON descriptors and derives the package and manifest texts from them.
 * Reading appmgr.json is strict and passes errors up as Result, while reading app.json is lenient,
 * so a missing or odd file gives empty fields. Parsing is kept apart from loading in pairs such as
 * readManifest and manifestFrom, so the same logic also works on bytes already in memory.
 */
#include "app/descriptors.hpp"

#include "core/files.hpp"
#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::app {
namespace fs = std::filesystem;
namespace {

// A member looked up as in a decoded map: exact key, the last one wins.
const json::Value* mapMember(const json::Value& object, std::string_view key) {
  const json::Value* found = nullptr;
  for (const auto& m : object.members)
    if (m.key == key) found = &m.value;
  return found;
}

std::string lenientString(const json::Value& object, std::string_view key) {
  auto s = json::stringField(object, key);
  return s ? *s : std::string();
}

}  // namespace

// `my-app-2` passes and `My_App` fails on its first byte; where a `-` stands does not matter.
bool validSlug(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

Result<AppmgrSpec> parseAppmgr(std::string_view bytes, bool defaults) {
  auto v = json::parse(bytes);
  if (!v) return Error{v.error()};
  if (auto r = json::expectObject(*v); !r) return Error{r.error()};
  AppmgrSpec spec;
  struct Field {
    const char* key;
    std::string* into;
  };
  // The pointers aim into `spec`, so the loop fills it in place; the first field in error ends the
  // parse and the partly filled spec is dropped.
  for (const Field& f : {Field{"slug", &spec.slug}, Field{"version", &spec.version}, Field{"runtime", &spec.runtime},
                         Field{"arch", &spec.arch}, Field{"run", &spec.run}, Field{"platform", &spec.platform},
                         Field{"dist", &spec.dist}}) {
    auto s = json::stringField(*v, f.key);
    if (!s) return Error{s.error()};
    *f.into = *s;
  }
  auto scopes = json::stringListField(*v, "scopes");
  if (!scopes) return Error{scopes.error()};
  spec.scopes = *scopes;
  if (defaults && spec.runtime.empty()) spec.runtime = "go";
  if (defaults && spec.version.empty()) spec.version = "dev";
  return spec;
}

Result<AppmgrSpec> readAppmgr(const fs::path& dir) {
  auto bytes = readFile(dir / "appmgr.json");
  if (!bytes) return fail("读 appmgr.json 失败: " + bytes.error());
  auto spec = parseAppmgr(*bytes);
  if (!spec) return fail("解析 appmgr.json 失败: " + spec.error());
  return spec;
}

// A name or icon beside `manifest` wins over one inside it. Without a usable `manifest` member the
// whole of app.json stands in for it, so `platform` can then come from the top level.
Manifest manifestFrom(std::string_view appJson) {
  Manifest m;
  m.bytes = std::string(appJson);
  auto top = json::parse(appJson);
  if (!top || !(top->isObject() || top->isNull())) return m;
  if (const json::Value* raw = mapMember(*top, "manifest")) {
    // begin and end are offsets into appJson, so the slice keeps the member's own spacing and key
    // order. A trimmed length of 2 or less, such as `{}`, counts as no manifest.
    std::string_view span = appJson.substr(raw->begin, raw->end - raw->begin);
    if (trim(span).size() > 2) m.bytes = std::string(span);
  }
  for (auto [key, into] : {std::pair{"name", &m.name}, std::pair{"icon", &m.icon}})
    if (const json::Value* v = mapMember(*top, key); v && v->isString()) *into = v->text;

  auto manifest = json::parse(m.bytes);
  if (!manifest || !manifest->isObject()) return m;
  m.platform = lenientString(*manifest, "platform");
  if (m.name.empty()) m.name = lenientString(*manifest, "name");
  if (m.icon.empty()) m.icon = lenientString(*manifest, "icon");
  return m;
}

Manifest readManifest(const fs::path& dir) {
  auto bytes = readFile(dir / "app.json");
  if (!bytes) return {};
  return manifestFrom(*bytes);
}

// A blank, malformed or non-object manifest starts again as an empty object. For slug `notes` the
// added value is `/app/notes/`; when nothing is added, the input bytes come back untouched.
EntryUrlResult ensureEntryURL(std::string_view manifest, std::string_view slug) {
  json::Value object = json::Value::object();
  if (!isBlank(manifest)) {
    if (auto v = json::parse(manifest); v && v->isObject()) object = std::move(*v);
  }
  if (const json::Value* entry = mapMember(object, "entry_url"); entry && entry->isString() && !isBlank(entry->text))
    return {std::string(manifest), false};
  object.set("entry_url", json::Value::string("/app/" + std::string(slug) + "/"));
  if (!object.has("capabilities")) object.set("capabilities", json::Value::array());
  return {json::write(object), true};
}

std::string readDesc(const fs::path& dir) {
  auto bytes = readFile(dir / "app.json");
  if (!bytes) return "";
  auto top = json::parse(*bytes);
  if (!top || !top->isObject()) return "";
  const json::Value* d = mapMember(*top, "description");
  return d && d->isString() ? d->text : "";
}

// Edits the raw tree rather than an AppmgrSpec, so members like `port_env` are kept and no
// defaults are filled in. A bare `null` is taken as an empty object and yields just `arch`.
Result<std::string> pkgSpec(std::string_view appmgrBytes, std::string_view arch) {
  auto v = json::parse(appmgrBytes);
  if (!v) return Error{v.error()};
  if (v->isNull()) *v = json::Value::object();
  if (!v->isObject()) return fail("json: cannot unmarshal " + json::kindName(v->kind) + " into an object");
  v->set("arch", json::Value::string(std::string(arch)));
  return json::write(*v, {.sortKeys = true, .indent = 2});
}

// Unlike readAppmgr, this passes errors on with no prefix of its own.
Result<void> writePkgSpec(const fs::path& dir, std::string_view arch, const fs::path& out) {
  auto bytes = readFile(dir / "appmgr.json");
  if (!bytes) return Error{bytes.error()};
  auto spec = pkgSpec(*bytes, arch);
  if (!spec) return Error{spec.error()};
  return writeFile(out, *spec, 0644);
}

}  // namespace qm::app
