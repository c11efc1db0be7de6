#pragma once
// The market's view of an app: items as listed, and the payload built from the
// manifest and appmgr.json.
#include <cstdint>
#include <string>
#include <vector>

#include "app/descriptors.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace qm::publish {

struct MarketItem {
  int64_t id = 0;
  std::string identifier, name, description, icon, category, homepage, tags, payload;
};

// The items of a list reply; what does not parse reads as empty.
std::vector<MarketItem> parseItems(std::string_view body);

// Trimmed, empty pieces dropped; "arm64" alone when nothing is left.
std::vector<std::string> splitCSV(std::string_view text);
// Always a list, never null.
json::Value parseTags(std::string_view text);

// The payload text's object with the manifest's capabilities, platform, scopes,
// message_bus and account_optional copied over it.
Result<json::Value> mergeAppPayload(std::string_view payloadText, const json::Value* manifest);
// Fills runtime, arch, entry, platform and scopes where the payload lacks them.
void backfillSpecFields(json::Value& payload, const app::AppmgrSpec& spec);

}  // namespace qm::publish
