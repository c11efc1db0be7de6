/*
 * Binds the host's commands to the platform pieces their worker functions take as parameters, such
 * as a dialog callback, an opener or an error stream. The two dialog commands post a request to
 * the main thread and block on a future until its callback answers. They therefore must run on a
 * worker thread, because the main thread has to stay free to show the dialog.
 */
#include "host/services/desktop_commands.hpp"

#include <cstdlib>
#include <future>
#include <iostream>

#include "core/os_error/os_error.hpp"
#include "host/calendar/import_ics.hpp"
#include "host/user_files/save_as.hpp"
#include "host/user_files/save_download.hpp"
#include "host/windows/window_commands.hpp"
#include "webhost/plugins/file_dialog.hpp"
#include "webhost/plugins/opener.hpp"

namespace pollux::host {

using webhost::plugins::FileDialogRequest;

namespace {

using Chosen = std::optional<std::vector<std::string>>;

// Shows a dialog on the main thread and waits for it on this worker thread.
Chosen ask_on_main(webhost::App& app, FileDialogRequest request) {
  // A promise can be moved but not copied, so both closures share it through a pointer and it
  // lives until the later of them is gone.
  auto answer = std::make_shared<std::promise<Chosen>>();
  auto chosen = answer->get_future();
  app.run_on_main([answer, request = std::move(request)] {
    try {
      webhost::plugins::show_file_dialog(request, [answer](Chosen paths) { answer->set_value(std::move(paths)); });
    } catch (...) {
      // A dialog that throws while being shown counts as no choice: the waiting worker still gets
      // an answer and the exception stays out of the main loop.
      answer->set_value(std::nullopt);
    }
  });
  return chosen.get();
}

// A missing answer and an empty list both become none; from {"/a", "/b"} only "/a" is kept.
std::optional<std::string> first_of(Chosen chosen) {
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen->front();
}

}  // namespace

webhost::Result<std::optional<std::string>> save_as_command(webhost::App& app, std::string name, Bytes data) {
  return user_files::save_as(name, data, [&app](const std::string& suggested) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.default_path = suggested;
    return first_of(ask_on_main(app, std::move(request)));
  });
}

std::optional<std::string> pick_directory_command(webhost::App& app) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::OpenFolder;
  auto chosen = first_of(ask_on_main(app, std::move(request)));
  if (!chosen) return std::nullopt;
  // A Linux path may hold bytes that are not valid UTF-8, so it goes through lossy_utf8 before it
  // becomes the reply's text.
  return lossy_utf8(*chosen);
}

webhost::Result<std::string> save_download_command(std::string name, Bytes data) {
  return user_files::save_download(name, data);
}

webhost::Result<std::string> import_ics_command(std::string data_b64, std::string filename) {
  return calendar::import_ics(data_b64, filename,
                              calendar::ImportIcsDeps{std::filesystem::temp_directory_path(),
                                                      webhost::plugins::open_path_with_default, std::cerr});
}

webhost::Result<cli_install::CliInstallResult> install_qm_cli_command(webhost::App& app) {
  // getenv gives null when PATH is unset, and a string must not be built from null, so that case
  // is passed on as empty text.
  const char* path = std::getenv("PATH");
  return cli_install::install_qm_cli(
      cli_install::InstallContext{app.resource_dir(), UserEnv::from_process(), path ? path : ""});
}

webhost::Result<void> open_external_url_command(std::string url) {
  return windows::open_external_url(url, webhost::plugins::open_url_with_default);
}

}  // namespace pollux::host
