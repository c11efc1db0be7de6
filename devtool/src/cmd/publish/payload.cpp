/*
 * Converts between the market's JSON and the data that publishing works with. parseItems reads the
 * item list, whose tags and payload are themselves JSON kept as text; parseTags and
 * mergeAppPayload decode those texts. A payload is built in two steps, with mergeAppPayload laying
 * manifest values over the stored ones and backfillSpecFields filling what is still missing, so
 * the backfill has to come second.
 */
#include "cmd/publish/payload.hpp"

#include "core/text.hpp"

namespace qm::publish {
namespace {

// A member as a decoded map holds it: exact key, the last one wins.
const json::Value* mapMember(const json::Value& object, std::string_view key) {
  // The scan runs to the end, so {"a":1,"a":2} yields 2 for "a". The pointer leads into the object
  // and should not be kept across changes to it.
  const json::Value* found = nullptr;
  for (const auto& m : object.members)
    if (m.key == key) found = &m.value;
  return found;
}

// An empty array, false or 0 counts as present; only absence, null and blank text leave room for a
// backfill.
bool isMissingOrBlank(const json::Value* v) { return !v || v->isNull() || (v->isString() && isBlank(v->text)); }

// A field that cannot be read leaves the target at its default, so one bad field does not cost the
// whole item.
template <class T, class F>
void readLenient(const json::Value& o, const char* key, T& into, F field) {
  if (auto r = field(o, key)) into = *r;
}

}  // namespace

// Anything other than an object with an array under "data" gives an empty list, and array elements
// that are not objects are skipped.
std::vector<MarketItem> parseItems(std::string_view body) {
  std::vector<MarketItem> items;
  auto v = json::parse(body);
  if (!v || !v->isObject()) return items;
  const json::Value* data = json::findFold(*v, "data");
  if (!data || data->kind != json::Kind::Array) return items;
  for (const auto& o : data->items) {
    if (!o.isObject()) continue;
    MarketItem item;
    readLenient(o, "id", item.id, json::intField);
    for (auto [key, into] : {std::pair{"identifier", &item.identifier}, {"name", &item.name},
                             {"description", &item.description}, {"icon", &item.icon}, {"category", &item.category},
                             {"homepage", &item.homepage}, {"tags", &item.tags}, {"payload", &item.payload}})
      readLenient(o, key, *into, json::stringField);
    items.push_back(std::move(item));
  }
  return items;
}

// Pieces are trimmed and empty ones dropped, while order and duplicates stay: "arm64, amd64,"
// gives arm64 and amd64. Text with no usable piece gives the single default arm64.
std::vector<std::string> splitCSV(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // After the last piece start becomes size + 1, which ends the loop before substr could be given
  // a position past the end.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    if (std::string piece = trim(text.substr(start, end - start)); !piece.empty()) out.push_back(std::move(piece));
    start = end + 1;
  }
  if (out.empty()) out.push_back("arm64");
  return out;
}

// Blank text, "null", malformed JSON and non-arrays all give an empty array, so the result can be
// put into a request body directly.
json::Value parseTags(std::string_view text) {
  json::Value tags = json::Value::array();
  const std::string t = trim(text);
  if (t.empty() || t == "null") return tags;
  auto v = json::parse(t);
  if (!v || v->kind != json::Kind::Array) return tags;
  // An element that is not a text reads as an empty text, as a decoder that skips type errors leaves it.
  for (const auto& item : v->items) tags.items.push_back(json::Value::string(item.isString() ? item.text : ""));
  return tags;
}

// Stored text that is not a JSON object is treated as an empty payload, whereas a manifest that is
// neither null nor an object is an error.
Result<json::Value> mergeAppPayload(std::string_view payloadText, const json::Value* manifest) {
  json::Value payload = json::Value::object();
  if (!isBlank(payloadText)) {
    if (auto v = json::parse(payloadText); v && v->isObject()) payload = std::move(*v);
  }
  if (!manifest || manifest->isNull()) return payload;
  if (!manifest->isObject())
    return fail("json: cannot unmarshal " + json::kindName(manifest->kind) + " into an object");
  // Only these five manifest keys are carried over; other payload keys stay untouched. A blank
  // string does not override, so a stored platform "a" survives a manifest platform of "", but a
  // null does replace it.
  for (const char* key : {"capabilities", "platform", "scopes", "message_bus", "account_optional"}) {
    const json::Value* v = mapMember(*manifest, key);
    if (v && !(v->isString() && isBlank(v->text))) payload.set(key, *v);
  }
  return payload;
}

// Values already in the payload win over the spec. For slug "notes" a missing entry becomes
// "/app/notes/"; empty spec values are not written.
void backfillSpecFields(json::Value& payload, const app::AppmgrSpec& spec) {
  const std::pair<const char*, std::string> fields[] = {
      {"runtime", spec.runtime}, {"arch", spec.arch}, {"entry", "/app/" + spec.slug + "/"}, {"platform", spec.platform}};
  for (const auto& [key, value] : fields)
    if (!value.empty() && isMissingOrBlank(mapMember(payload, key))) payload.set(key, json::Value::string(value));
  // Scopes are handled apart because they form an array. An explicit empty list in the payload
  // counts as set and is kept.
  if (!spec.scopes.empty() && isMissingOrBlank(mapMember(payload, "scopes"))) {
    json::Value scopes = json::Value::array();
    for (const auto& s : spec.scopes) scopes.items.push_back(json::Value::string(s));
    payload.set("scopes", std::move(scopes));
  }
}

}  // namespace qm::publish
