/*
 * Shows the tray through an indicator that finds its image on disk. The image is written first,
 * since the indicator is created with the folder's path; a failed write ends show before any
 * indicator exists. The spec's on_icon is never called here, so the menu is the only way to act on
 * the tray.
 */
#include <libayatana-appindicator/app-indicator.h>
#include <stdlib.h>

#include <string>

#include "host/tray/gtk_tray.hpp"

namespace pollux::tray {
namespace {

// StatusNotifierItem hosts take icons by name: the image goes into a private folder (0700)
// made for this run and is named there.
webhost::Result<std::string> write_icon_folder(const TraySpec& spec) {
  std::string folder = std::string(g_get_user_runtime_dir()) + "/pollux-tray-XXXXXX";
  // mkdtemp replaces the six X characters in place, so folder holds the real path afterwards.
  if (!mkdtemp(folder.data())) return webhost::fail("cannot make the tray icon's folder");
  GdkPixbuf* pixbuf = tray_pixbuf(spec);
  GError* error = nullptr;
  // The file's base name must equal the icon name given to the indicator: the id "main-tray" is
  // saved as main-tray.png and looked up as "main-tray".
  bool saved = pixbuf && gdk_pixbuf_save(pixbuf, (folder + "/" + spec.id + ".png").c_str(), "png", &error, nullptr);
  if (pixbuf) g_object_unref(pixbuf);
  if (!saved) {
    // error stays null when there was no pixbuf to save, hence the fixed text.
    std::string text = error ? error->message : "cannot write the tray icon";
    g_clear_error(&error);
    return webhost::fail(text);
  }
  return folder;
}

class IndicatorTray : public TrayBackend {
 public:
  ~IndicatorTray() override {
    if (indicator_) g_object_unref(indicator_);
  }

  webhost::Result<void> show(const TraySpec& spec) override {
    spec_ = spec;
    auto folder = write_icon_folder(spec_);
    if (!folder) return webhost::fail(folder.error());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    indicator_ = app_indicator_new_with_path(spec_.id.c_str(), spec_.id.c_str(),
                                             APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder->c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (!indicator_) return webhost::fail("cannot make the tray icon");
    app_indicator_set_title(indicator_, spec_.tooltip.c_str());
    // The indicator sinks the menu's floating reference and becomes its owner, so there is nothing
    // to release here.
    app_indicator_set_menu(indicator_, GTK_MENU(build_tray_menu(spec_)));
    // A new indicator starts out passive, which hosts may hide, so it is activated last, once
    // title and menu are in place.
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    return {};
  }

 private:
  TraySpec spec_;
  AppIndicator* indicator_ = nullptr;
};

}  // namespace

std::unique_ptr<TrayBackend> make_indicator_tray() { return std::make_unique<IndicatorTray>(); }

}  // namespace pollux::tray
