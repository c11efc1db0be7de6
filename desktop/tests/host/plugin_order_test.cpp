/*
 * Pins the full list of plugin slots and its order, so adding, dropping or moving a slot fails
 * until this list is changed too.
 */
#include <gtest/gtest.h>

#include "host/plugins.hpp"

namespace pollux::host {
namespace {

TEST(Startup, PluginSlotsKeepTheRegistrationOrder) {
  std::vector<std::string_view> names;
  for (const auto& slot : plugin_slots()) names.push_back(slot.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"opener", "clipboard-manager", "dialog", "fs",
                                                  "notification", "updater"}));
}

}  // namespace
}  // namespace pollux::host
