// A stand-in for the desktop program in update tests, built twice (FIXTURE_VERSION 1 and 2).
// Each run leaves a marker "run-v<N>" holding its arguments; version 1 then updates itself
// from the manifest named in the environment, exactly as the application would, and prints
// the error text when that fails.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/update/install.hpp"
#include "host/update/system_platform.hpp"

namespace {

const char* env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pollux::update;
  std::string arguments;
  for (int i = 1; i < argc; ++i) arguments += (i > 1 ? "|" : "") + std::string(argv[i]);
  // Written beside and renamed into place, so a test that sees the marker sees all of it.
  const std::string marker = std::string(env("FIXTURE_OUT")) + "/run-v" + std::to_string(FIXTURE_VERSION);
  std::ofstream(marker + ".part") << arguments;
  std::rename((marker + ".part").c_str(), marker.c_str());
  if (FIXTURE_VERSION != 1) return 0;

  webhost::AppConfig config;
  config.identity = {"Quillmar", "2.2.3", "test.quillmar.app"};
  config.plugin_settings_json =
      nlohmann::json{{"updater", {{"endpoints", {env("FIXTURE_ENDPOINT")}}, {"pubkey", env("FIXTURE_PUBKEY")}}}}.dump();
  auto client = build_updater_with_headers(config, {}, current_process());
  if (!client) {
    std::printf("%s\n", client.error().c_str());
    return 3;
  }
  CurlHttpClient http(updater_user_agent(config.identity.version), std::filesystem::path(env("FIXTURE_CA")));
  const InstallPlatform platform{
      .temp_dir = env("FIXTURE_OUT"),
      .start_program = start_program_detached,
      .open_with_default_app = {},
      .exit = [](int code) { std::exit(code); },
  };
  const auto outcome = run_install_update(*client, http, [](const std::string&, const std::string&) {}, platform);
  if (!outcome) {
    std::printf("%s\n", outcome.error().c_str());
    return 3;
  }
  return 4;  // no newer build offered
}
