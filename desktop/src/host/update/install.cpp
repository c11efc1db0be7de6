/*
 * Runs an update from check to hand-over. Each step starts only if the previous one succeeded, and
 * a failure returns its text to the caller with the application still running. The downloaded
 * bytes stay in memory until their signature has been verified; only then does their leading
 * content decide how they are installed.
 */
#include "host/update/install.hpp"

#include "core/json_text.hpp"
#include "host/update/file_install.hpp"
#include "host/update/installer_kind.hpp"
#include "host/update/minisign.hpp"

namespace pollux::update {

std::string found_update_text(const std::string& version) {
  return "发现新版本 " + version + "，开始下载…";
}

webhost::Result<void> install_verified(const FoundUpdate& update, std::span<const std::uint8_t> bytes,
                                       const InstallPlatform& platform) {
  switch (installer_kind(bytes)) {
    case InstallerKind::Elf: {
      const auto& program = update.process.executable;
      // Replacing by rename gives the path a new file, so the running program keeps its old one;
      // Linux refuses to open a running executable for writing. If the start below fails, the new
      // file stays in place.
      if (auto replaced = replace_file_atomically(program, bytes); !replaced) return replaced;
      return platform.start_program(program, update.process.arguments);
    }
    case InstallerKind::DebPackage: {
      auto file = write_installer_file(platform.temp_dir, update.product_name, update.version, ".deb", bytes);
      if (!file) return webhost::fail(file.error());
      return platform.open_with_default_app(*file);
    }
    default:
      // Windows installers and archives of them cannot run on this platform.
      return webhost::fail("invalid updater binary format");
  }
}

webhost::Result<InstallOutcome> run_install_update(const UpdaterClient& client, HttpClient& http,
                                                   const EventSink& emit, const InstallPlatform& platform) {
  auto found = check_for_update(client, http);
  if (!found) return webhost::fail(found.error());
  // The outer result tells whether the check worked, the inner optional whether it found anything.
  if (!*found) return InstallOutcome::NoUpdate;
  const FoundUpdate& update = **found;

  emit(kStatusEvent, core::json_string(found_update_text(update.version)));
  auto bytes = download_update(update, http, emit);
  if (!bytes) return webhost::fail(bytes.error());
  // Sent before verification, so an error can still follow this status.
  emit(kStatusEvent, core::json_string(kDownloadDoneText));

  if (auto verified = verify_minisign(*bytes, update.public_key, update.signature); !verified)
    return webhost::fail(verified.error());
  if (auto installed = install_verified(update, *bytes, platform); !installed) return webhost::fail(installed.error());
  platform.exit(0);
  // Reached only if the platform's exit returns, as a replacement in tests may.
  return InstallOutcome::InstallerStarted;
}

}  // namespace pollux::update
