#pragma once
// Work posted to the main loop from any thread, run strictly in posting order and never
// inside the poster's own call.
#include <glib.h>

#include <deque>
#include <functional>
#include <mutex>

namespace webhost::gtk {

class MainQueue {
 public:
  explicit MainQueue(GMainContext* context) : context_(context) {}
  // Work still queued is dropped; posts made while it goes (by destructors of dropped work)
  // are dropped too.
  ~MainQueue();
  void post(std::function<void()> fn);

 private:
  static gboolean drain(gpointer self);

  GMainContext* context_;
  std::mutex mutex_;
  std::deque<std::function<void()>> items_;
  bool scheduled_ = false;
  bool closed_ = false;
};

}  // namespace webhost::gtk
