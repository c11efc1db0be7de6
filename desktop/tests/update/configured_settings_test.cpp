// The updater accepts the settings compiled into the application.
#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "host/update/minisign.hpp"
#include "host/update/semver.hpp"
#include "host/update/settings.hpp"
#include "test_support.hpp"

namespace pollux::update {
namespace {

TEST(ConfiguredUpdater, SettingsVersionAndKeyAreUsable) {
  const webhost::AppConfig config = quillmar::config::generate_context({});
  const auto settings = parse_updater_settings(config.plugin_settings_json);
  ASSERT_TRUE(settings) << settings.error();
  ASSERT_EQ(settings->endpoints.size(), 1u);
  EXPECT_TRUE(settings->endpoints[0].starts_with("https://"));
  EXPECT_TRUE(settings->endpoints[0].ends_with("/api/v1/update/quillmar/pro-client/latest.json"));
  EXPECT_EQ(settings->install_mode, InstallMode::Passive);
  EXPECT_EQ(parse_version(config.identity.version)->text(), "2.2.3");

  // A signature by a key made here reaches the key-id comparison: the configured key decodes.
  testing::TempDir dir;
  const auto key = testing::SigningKey::make(dir.path(), "stranger");
  testing::write_file(dir / "data", "data");
  const auto r = verify_minisign(testing::bytes_of("data"), settings->pubkey,
                                 testing::base64(key.sign_file(dir / "data")));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "The signature was created with a different key than the one provided");
}

}  // namespace
}  // namespace pollux::update
