#pragma once
// Native file dialogs (GtkFileChooserNative): no owner window, not modal, no nested loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace webhost::plugins {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // "png", "*" for any
};

struct FileDialogRequest {
  enum class Kind { OpenFile, OpenFolder, Save };
  Kind kind = Kind::OpenFile;
  std::string title;         // empty: the toolkit's default
  std::string default_path;  // a folder to start in, or a file path / name to suggest
  std::vector<FileFilter> filters;
  bool multiple = false;
};

// The chosen paths, or none when the user cancelled.
using FileDialogDone = std::function<void(std::optional<std::vector<std::string>>)>;

// Main thread only. Returns at once; `done` runs on the main thread when the dialog closes.
void show_file_dialog(const FileDialogRequest& request, FileDialogDone done);

}  // namespace webhost::plugins
