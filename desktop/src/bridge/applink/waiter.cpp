/*
 * Runs each wait as a small operation on one io_context thread, where a timer races against the
 * wake-up channel. wait() posts the operation there, start() arms the timer and then the channel
 * callback, and whichever fires first reaches finish(), which reports the outcome. As the
 * operation's state is touched on that thread alone, it needs no lock.
 */
#include "bridge/applink/waiter.hpp"

#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

namespace pollux::applink {
namespace asio = boost::asio;

namespace {

// One wait; lives on the waiter's thread only.
struct WaitOp : std::enable_shared_from_this<WaitOp> {
  WaitOp(asio::io_context& io, AppLinkReceiver rx, std::function<void(WaitOutcome)> fn)
      : timer(io), receiver(std::move(rx)), done(std::move(fn)) {}

  void finish(WaitOutcome outcome) {
    // The timer and the channel can both have a handler queued already; the flag lets only the
    // first one report.
    if (finished) return;
    finished = true;
    timer.cancel();
    // Dropped before done runs, so a send() made from then on returns false.
    receiver.reset();
    try {
      done(outcome);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "applink: wait completion failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "applink: wait completion failed\n");
    }
  }

  void finish_from_channel() {
    WaitOutcome outcome = WaitOutcome::TimedOut;
    try {
      // The callback carries no outcome, so the channel is asked here whether it was signalled or
      // closed.
      if (receiver) outcome = receiver->poll();
    } catch (...) {
    }
    finish(outcome);
  }

  asio::steady_timer timer;
  std::optional<AppLinkReceiver> receiver;
  std::function<void(WaitOutcome)> done;
  bool finished = false;
};

}  // namespace

struct AsioAppLinkWaiter::Impl {
  std::chrono::milliseconds limit;
  std::shared_ptr<asio::io_context> io = std::make_shared<asio::io_context>(1);
  // Keeps run() from returning while no wait is open.
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(*io);
  std::thread thread;

  void start(const std::shared_ptr<WaitOp>& op) {
    op->timer.expires_after(limit);
    // This handler holds the reference that keeps the operation alive. It must be set before
    // on_ready, whose callback has only a weak reference and may fire at once. A cancelled timer
    // arrives with an error code and reports nothing.
    op->timer.async_wait([op](const boost::system::error_code& ec) {
      if (!ec) op->finish(WaitOutcome::TimedOut);
    });
    // The channel may call back from any thread: hop onto the waiter's thread, and never
    // keep the operation or the io_context alive from the channel.
    std::weak_ptr<WaitOp> weak_op = op;
    std::weak_ptr<asio::io_context> weak_io = io;
    op->receiver->on_ready([weak_op, weak_io] {
      if (auto io = weak_io.lock()) {
        asio::post(*io, [weak_op] {
          if (auto op = weak_op.lock()) op->finish_from_channel();
        });
      }
    });
  }
};

AsioAppLinkWaiter::AsioAppLinkWaiter(std::chrono::milliseconds limit) : impl_(std::make_unique<Impl>()) {
  impl_->limit = limit;
  impl_->thread = std::thread([io = impl_->io] {
    // run() passes on exceptions from handlers; entering it again keeps the other waits going.
    for (;;) {
      try {
        io->run();
        return;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "applink: waiter handler failed: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "applink: waiter handler failed\n");
      }
    }
  });
}

AsioAppLinkWaiter::~AsioAppLinkWaiter() {
  impl_->work.reset();
  impl_->io->stop();
  // Handlers use a raw pointer to Impl, so the thread must have ended before impl_ is destroyed.
  impl_->thread.join();
}

void AsioAppLinkWaiter::wait(AppLinkReceiver receiver, std::function<void(WaitOutcome)> done) {
  auto op = std::make_shared<WaitOp>(*impl_->io, std::move(receiver), std::move(done));
  asio::post(*impl_->io, [impl = impl_.get(), op] {
    try {
      impl->start(op);
    } catch (...) {
      op->finish(WaitOutcome::TimedOut);
    }
  });
}

}  // namespace pollux::applink
