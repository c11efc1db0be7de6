#pragma once
// A mutex-guarded value with a broken mark: when an exception leaves a holder's scope while
// it holds the lock, the value may be half-changed, so every later holder is told so.
// The mark is never cleared.
#include <exception>
#include <mutex>

namespace pollux::applink {

template <class T>
class PoisonMutex {
 public:
  class Guard {
   public:
    explicit Guard(PoisonMutex& owner)
        : owner_(owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_) owner_.broken_ = true;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    bool broken() const { return owner_.broken_; }
    T& operator*() const { return owner_.value_; }
    T* operator->() const { return &owner_.value_; }

   private:
    PoisonMutex& owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // Callers check broken() right after taking the lock.
  Guard lock() { return Guard(*this); }

 private:
  std::mutex mutex_;
  bool broken_ = false;
  T value_{};
};

}  // namespace pollux::applink
