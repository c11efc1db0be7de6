#pragma once
// The framework's optional plug-ins. Scopes come from the application configuration.
#include <memory>

#include "webhost/plugin.hpp"

namespace webhost::plugins {

std::unique_ptr<Plugin> make_opener_plugin();        // "opener": open_url, open_path, reveal_item_in_dir
std::unique_ptr<Plugin> make_clipboard_plugin();     // "clipboard-manager": read_text, read_image, write_image
std::unique_ptr<Plugin> make_dialog_plugin();        // "dialog": open, save
std::unique_ptr<Plugin> make_fs_plugin();            // "fs": read_file, write_file, open, write
std::unique_ptr<Plugin> make_notification_plugin();  // "notification": is_permission_granted, request_permission, notify
std::unique_ptr<Plugin> make_path_plugin();         // "path": path texts and the user's and the app's folders
std::unique_ptr<Plugin> make_image_plugin();         // "image": new, rgba, size, from_bytes, from_path

}  // namespace webhost::plugins
