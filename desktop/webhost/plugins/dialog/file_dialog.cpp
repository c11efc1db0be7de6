/*
 * Shows a native GTK file chooser without blocking the caller. show_file_dialog configures the
 * chooser, stores it with the callback in a heap-allocated PendingDialog and returns. Later
 * on_response runs from the main loop, collects the paths, passes them to the callback and
 * releases both. The callback gets a non-empty list, or no value when the user cancels or no path
 * comes back.
 */
#include "webhost/plugins/file_dialog.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "common/call.hpp"

namespace webhost::plugins {
namespace {

struct PendingDialog {
  GtkFileChooserNative* dialog;
  FileDialogDone done;
};

GtkFileChooserAction action_of(FileDialogRequest::Kind kind) {
  switch (kind) {
    case FileDialogRequest::Kind::OpenFolder: return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    case FileDialogRequest::Kind::Save: return GTK_FILE_CHOOSER_ACTION_SAVE;
    case FileDialogRequest::Kind::OpenFile: break;
  }
  return GTK_FILE_CHOOSER_ACTION_OPEN;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    // "png" becomes "*.png", while "*" stays as it is, because "*.*" would miss names without a
    // dot.
    for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter, ext == "*" ? "*" : ("*." + ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// A folder starts the dialog there; a path to a file also suggests its name (save only).
void apply_default_path(GtkFileChooser* chooser, const FileDialogRequest& request) {
  if (request.default_path.empty()) return;
  std::filesystem::path path = request.default_path;
  std::error_code error;
  // The error_code overload makes a missing or unreadable path count as "not a folder" instead of
  // throwing. For a save with "/data/out.txt", where only /data exists, the dialog starts in /data
  // and suggests "out.txt"; a relative "out.txt" only suggests the name.
  if (path.is_absolute() && std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (path.is_absolute() && std::filesystem::is_directory(path.parent_path(), error))
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  if (request.kind == FileDialogRequest::Kind::Save && path.has_filename())
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
}

// GTK hands over both the list and its strings, so each name is freed once copied and the list
// after the loop.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* f = files; f; f = f->next) {
    paths.emplace_back(static_cast<char*>(f->data));
    g_free(f->data);
  }
  g_slist_free(files);
  return paths;
}

void on_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  // No reply is passed because this layer knows only the callback; the wrapper just keeps
  // exceptions from crossing into GTK's C code.
  contained(nullptr, [&] {
    std::optional<std::vector<std::string>> answer;
    if (response == GTK_RESPONSE_ACCEPT) answer = chosen_paths(GTK_FILE_CHOOSER(native));
    if (answer && answer->empty()) answer.reset();
    pending->done(std::move(answer));
  });
  // Drops the reference from gtk_file_chooser_native_new. It has to be held until the response,
  // since showing a native dialog does not keep it alive.
  g_object_unref(pending->dialog);
}

}  // namespace

void show_file_dialog(const FileDialogRequest& request, FileDialogDone done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      request.title.empty() ? nullptr : request.title.c_str(), nullptr, action_of(request.kind), nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), FALSE);
  // Multiple selection is ruled out again for saving, as GTK does not allow it in save mode and
  // callers may fill the request themselves.
  gtk_file_chooser_set_select_multiple(chooser, request.multiple && request.kind != FileDialogRequest::Kind::Save);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, request.filters);
  apply_default_path(chooser, request);
  auto* pending = new PendingDialog{dialog, std::move(done)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace webhost::plugins
