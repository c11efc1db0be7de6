/*
 * Hands closures from posting threads to the loop of one GMainContext. A post attaches an idle
 * source only when none is pending, and drain() then empties the queue in one go, including work
 * posted meanwhile.
 */
#include "gtk/main_queue.hpp"

namespace webhost::gtk {

MainQueue::~MainQueue() {
  // Declared outside the lock so that the closures die with the mutex free; their destructors may
  // call post().
  std::deque<std::function<void()>> dropped;
  bool scheduled;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    scheduled = scheduled_;
    dropped.swap(items_);
  }
  if (scheduled) {
    if (GSource* source = g_main_context_find_source_by_user_data(context_, this)) g_source_destroy(source);
  }
}

void MainQueue::post(std::function<void()> fn) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();
    return;  // `fn` is destroyed outside the lock
  }
  items_.push_back(std::move(fn));
  if (scheduled_) return;
  scheduled_ = true;
  GSource* source = g_idle_source_new();
  // Idle sources default to a lower priority, which would let redraws hold posted work back.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, &MainQueue::drain, this, nullptr);
  g_source_attach(source, context_);
  g_source_unref(source);
}

gboolean MainQueue::drain(gpointer self) {
  auto* queue = static_cast<MainQueue*>(self);
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(queue->mutex_);
      if (queue->items_.empty()) {
        queue->scheduled_ = false;
        return G_SOURCE_REMOVE;
      }
      // Taken out under the lock but run without it, since the closure may post again.
      fn = std::move(queue->items_.front());
      queue->items_.pop_front();
    }
    try {
      fn();
    } catch (...) {
      // Posted work answers its own errors; nothing may unwind into the main loop.
    }
  }
}

}  // namespace webhost::gtk
