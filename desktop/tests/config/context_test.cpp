// The configuration record: identity, window, policy, updater settings and scopes.
#include <gtest/gtest.h>
#include <sodium.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "config/app_config.hpp"
#include "test_support.hpp"

namespace quillmar::config {
namespace {

// Generated once from the embedded table and shared read-only, so no test may depend on changing
// it.
const webhost::AppConfig& config() {
  static const auto value = generate_context(embedded_assets());
  return value;
}

TEST(Context, Identity) {
  EXPECT_EQ(config().identity.product_name, "Quillmar");
  EXPECT_EQ(config().identity.version, "2.2.3");
  const auto& identifier = config().identity.identifier;
  EXPECT_EQ(identifier.size(), 23u);
  // The whole identifier must match: a first part of lowercase letters only, then at least one
  // dotted part that may also hold digits and hyphens. A name without a dot fails.
  EXPECT_TRUE(std::regex_match(identifier, std::regex(R"([a-z]+(\.[a-z0-9-]+)+)"))) << identifier;
}

TEST(Context, OneMainWindowOnTheEntryPage) {
  // This has to stop the test on failure, because front() on an empty list is undefined.
  ASSERT_EQ(config().windows.size(), 1u);
  const auto& window = config().windows.front();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.title, "Quillmar");
  EXPECT_EQ(std::pair(window.width, window.height), std::pair(1080, 720));
  // The minimum exceeds the initial size, as shipped.
  EXPECT_EQ(std::pair(window.min_width, window.min_height), std::pair(1180, 800));
  for (bool flag : {window.create, window.resizable, window.maximizable, window.minimizable, window.closable,
                    window.focus, window.visible, window.decorations, window.drag_drop_enabled}) {
    EXPECT_TRUE(flag);
  }
}

TEST(Context, PolicyHasSevenDirectivesInOrder) {
  // The text is compared whole, so order and spacing count. It has no script-src, because the
  // asset server adds that directive with the script hashes when it serves the entry page.
  EXPECT_EQ(config().csp,
            "default-src 'self'; "
            "img-src 'self' data: blob: https: http:; "
            "media-src 'self' data: blob: https: http:; "
            "style-src 'self' 'unsafe-inline' https://static.quillmar.invalid; "
            "font-src 'self' https://static.quillmar.invalid; "
            "frame-src 'self' http: https: pollux://runner pollux://canvas-runner; "
            "connect-src 'self' ipc: http://ipc.localhost http://localhost:* ws://localhost:* http: https: ws: wss: "
            "blob: data:");
}

TEST(Context, RunnerHostsHaveTheirOwnPolicies) {
  // The hosts are read by position below, so their order in the record is part of what is tested.
  ASSERT_EQ(config().isolated_hosts.size(), 2u);
  const auto& artifacts = config().isolated_hosts[0];
  EXPECT_EQ(std::pair(artifacts.host, artifacts.asset_prefix), std::pair(std::string("runner"), std::string("/runner/")));
  EXPECT_NE(artifacts.csp.find("connect-src 'none'"), std::string::npos);
  // The leading semicolon in the searched text shows that sandbox starts a directive of its own
  // and is not part of another one's value.
  EXPECT_NE(artifacts.csp.find("; sandbox allow-scripts allow-pointer-lock allow-modals allow-popups"), std::string::npos);
  const auto& canvas = config().isolated_hosts[1];
  EXPECT_EQ(std::pair(canvas.host, canvas.asset_prefix),
            std::pair(std::string("canvas-runner"), std::string("/canvas-runner/")));
  EXPECT_EQ(canvas.csp,
            "default-src 'none'; script-src 'self' 'unsafe-eval' blob:; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob: http: https:; media-src 'self' data: blob: http: https:; "
            "connect-src http: https:; form-action 'none'; base-uri 'none'");
}

TEST(Context, DevelopmentServer) { EXPECT_EQ(config().dev_url, "http://localhost:1420/"); }

TEST(Context, UpdaterSettingsHoldOneHttpsEndpointAndTheKey) {
  const auto settings = nlohmann::json::parse(config().plugin_settings_json);
  // One member means that no plugin besides the updater has settings in this record.
  ASSERT_EQ(settings.size(), 1u);
  const auto& updater = settings.at("updater");
  EXPECT_EQ(updater.size(), 2u) << "no other updater switch is set";
  // The host comes from a build definition, so the expected address follows the build's setting
  // while the scheme and path are fixed here.
  EXPECT_EQ(updater.at("endpoints"),
            nlohmann::json::array(
                {std::string("https://") + QUILLMAR_UPDATE_HOST + "/api/v1/update/quillmar/pro-client/latest.json"}));
  // The decoded file is 113 bytes: 39 of fixed comment text, 16 hex digits, a newline, 56 key
  // characters and another newline. Base64 turns 113 bytes into 38 groups of four, hence 152.
  EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
}

TEST(Context, UpdateKeyIsAMinisignPublicKeyFile) {
  const auto pubkey = nlohmann::json::parse(config().plugin_settings_json)["updater"]["pubkey"].get<std::string>();
  // There are two layers of base64: the setting wraps the whole key file, and the file's second
  // line is itself base64.
  const auto file = testing::base64_decode(pubkey);
  std::smatch lines;
  // The match results point into the decoded text, so that string must stay alive and unchanged
  // while they are read.
  ASSERT_TRUE(std::regex_match(file, lines,
                               std::regex("untrusted comment: minisign public key ([0-9A-F]{16})\n"
                                          "([A-Za-z0-9+/]{56})\n")))
      << file;
  const auto key = testing::base64_decode(lines[2].str());
  ASSERT_EQ(key.size(), 42u);  // algorithm, key id, Ed25519 public key
  EXPECT_EQ(key.substr(0, 2), "Ed");
  std::string key_id_hex;
  // The id is stored with its low byte first but printed as one number, so bytes 9 down to 2 are
  // read. Stored bytes 01 02 03 04 05 06 07 08 give 0807060504030201.
  for (int i = 9; i >= 2; --i) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Where char is signed, a byte such as F0 would shift to a negative index without this cast.
    const auto byte = static_cast<unsigned char>(key[i]);
    key_id_hex += {kHex[byte >> 4], kHex[byte & 15]};
  }
  EXPECT_EQ(key_id_hex, lines[1].str()) << "the comment names the key's own id";
}

TEST(Context, CarriesTheTableAndTheIcon) {
  // Comparing addresses and not contents shows that the record refers to the embedded table itself
  // and holds no second copy of the entries.
  EXPECT_EQ(config().assets.entries.data(), embedded_assets().entries.data());
  EXPECT_EQ(config().default_icon.rgba.size(), 4096u);
}

TEST(Context, PluginScopes) {
  // Vectors compare in order, so rearranging the scope patterns fails the test just as adding or
  // dropping one does.
  EXPECT_EQ(config().fs_scope.allow,
            (std::vector<std::string>{"$HOME/**", "$DOWNLOAD/**", "$DESKTOP/**", "$DOCUMENT/**", "$PICTURE/**"}));
  EXPECT_TRUE(config().fs_scope.deny.empty());
  EXPECT_EQ(config().opener_scope.allow, (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(config().opener_scope.deny.empty());
}

}  // namespace
}  // namespace quillmar::config
