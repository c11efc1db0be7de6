/*
 * Drives the file dialogs from inside the test process, playing the user's part. A test asks for a
 * dialog, runs the GTK main loop until the chooser is on screen, sends it a response and runs the
 * loop again until the answer arrives. Requests go either through the plug-in's commands or
 * straight to show_file_dialog. Both need a display and are skipped without one.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "fake_app.hpp"
#include "plugin_call.hpp"
#include "temp_folder.hpp"
#include "webhost/plugins/file_dialog.hpp"
#include "webhost/plugins/plugins.hpp"

namespace {

// Without a portal the native dialog is a GtkFileChooserDialog of this process: find it and
// answer it as the user would.
GtkWidget* wait_for_chooser() {
  for (;;) {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* t = toplevels; t; t = t->next)
      if (GTK_IS_FILE_CHOOSER_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data))) found = GTK_WIDGET(t->data);
    // Frees only the list; the windows in it still belong to GTK, so `found` stays usable.
    g_list_free(toplevels);
    // A visible window may not be mapped yet, so the loop goes on until it is really shown.
    if (found && gtk_widget_get_mapped(found)) {
      // Let the dialog finish setting itself up, as it has before a user can click.
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      return found;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
}

void wait_for(const Answer& answer) {
  while (!answer.done()) g_main_context_iteration(nullptr, TRUE);
}

struct DialogFixture : testing::Test {
  // Turning the portal off before GTK starts keeps the chooser in this process, where
  // wait_for_chooser can find it. A skip here also keeps the test body from running.
  void SetUp() override {
    ::setenv("GTK_USE_PORTAL", "0", 1);
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  }
  FakeApp app;
  std::unique_ptr<webhost::Plugin> dialog = webhost::plugins::make_dialog_plugin();
};

TEST_F(DialogFixture, SaveAnswersTheChosenPath) {
  TempFolder folder;
  // The default path supplies both folder and file name, so accepting the untouched dialog should
  // answer exactly that path.
  auto answer = call_plugin(*dialog, app, "save",
                            "{\"options\":{\"defaultPath\":" + json_text((folder.path() / "report.txt").string()) + "}}");
  GtkWidget* chooser = wait_for_chooser();
  // The dialog must neither block other windows nor be attached to one.
  EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(chooser)));
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(chooser)), nullptr);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  wait_for(*answer);
  EXPECT_EQ(answer->json, json_text((folder.path() / "report.txt").string()));
}

TEST_F(DialogFixture, CancelAnswersNull) {
  auto answer = call_plugin(*dialog, app, "open", "{\"options\":{\"directory\":true}}");
  gtk_dialog_response(GTK_DIALOG(wait_for_chooser()), GTK_RESPONSE_CANCEL);
  wait_for(*answer);
  EXPECT_EQ(answer->json, "null");
}

TEST_F(DialogFixture, SeveralDialogsAtOnce) {
  // Both callbacks write to this vector by reference, so the test must not return before each has
  // run; the loop below waits for that.
  std::vector<std::string> answers;
  webhost::plugins::FileDialogRequest folder_request;
  folder_request.kind = webhost::plugins::FileDialogRequest::Kind::OpenFolder;
  webhost::plugins::show_file_dialog(folder_request, [&](auto paths) { answers.push_back(paths ? "chosen" : "none"); });
  webhost::plugins::show_file_dialog(folder_request, [&](auto paths) { answers.push_back(paths ? "chosen" : "none"); });
  // Each round cancels one dialog and waits for its callback, so round 0 needs one answer and
  // round 1 needs two. Waiting in between lets the first cancellation finish before the next
  // chooser is looked up.
  for (int i = 0; i < 2; ++i) {
    gtk_dialog_response(GTK_DIALOG(wait_for_chooser()), GTK_RESPONSE_CANCEL);
    while (answers.size() < static_cast<size_t>(i + 1)) g_main_context_iteration(nullptr, TRUE);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"none", "none"}));
}

}  // namespace
