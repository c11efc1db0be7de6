/*
 * Supplies the operating-system actions an installation needs: a temporary folder, starting a
 * program, opening a file through GIO and quitting the application. system_install_platform
 * gathers them in one InstallPlatform, and the two launching functions report failures as error
 * texts.
 */
#include "host/update/system_platform.hpp"

#include <gio/gio.h>
#include <spawn.h>

#include "core/os_error/os_error.hpp"

extern char** environ;

namespace pollux::update {
namespace {

// The desktop's default application for the file, the way a file manager opens it.
webhost::Result<void> open_with_default_app(const std::filesystem::path& file) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
  if (uri != nullptr) {
    g_app_info_launch_default_for_uri(uri, nullptr, &error);
    g_free(uri);
  }
  if (error == nullptr) return {};
  std::string message = error->message;
  g_error_free(error);
  return webhost::fail(message);
}

}  // namespace

webhost::Result<void> start_program_detached(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments) {
  std::vector<std::string> argv_text = {program.string()};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv_text must be complete before this loop: the pointers lead into its strings, and later
  // growth could leave them dangling.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // outlives this process's session
  pid_t pid = 0;
  // posix_spawn returns the error number instead of setting errno, and takes the path as given,
  // with no PATH search.
  const int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return webhost::fail(os_error_text(error));
  return {};
}

// The exit callable keeps a reference to `app`, so `app` must outlive the returned platform.
InstallPlatform system_install_platform(webhost::App& app) {
  std::error_code ignored;
  return InstallPlatform{
      .temp_dir = std::filesystem::temp_directory_path(ignored),
      .start_program = start_program_detached,
      .open_with_default_app = open_with_default_app,
      .exit = [&app](int code) { app.exit(code); },
  };
}

}  // namespace pollux::update
