// plugin:updater refusals that need no update service.
#include <gtest/gtest.h>

#include "fake_app.hpp"
#include "host/update/updater_plugin.hpp"
#include "plugin_call.hpp"

namespace {

TEST(UpdaterPlugin, CheckWithoutEndpointsFailsWithTheSettingsText) {
  FakeApp app;
  app.config_.plugin_settings_json = R"({"updater":{"endpoints":[],"pubkey":""}})";
  auto plugin = pollux::update::make_updater_plugin();
  auto checked = call_plugin(*plugin, app, "check", "{}");
  EXPECT_EQ(checked->error, json_text("Updater does not have any endpoints set."));
}

TEST(UpdaterPlugin, DownloadAndInstallNeedAFoundUpdate) {
  FakeApp app;
  auto plugin = pollux::update::make_updater_plugin();
  for (const char* command : {"download", "install", "download_and_install"}) {
    auto answer = call_plugin(*plugin, app, command, "{\"rid\":7}");
    EXPECT_EQ(answer->error, json_text("invalid argument `rid` for command plugin:updater|" + std::string(command) +
                                       ": no update with that resource id"));
  }
}

}  // namespace
