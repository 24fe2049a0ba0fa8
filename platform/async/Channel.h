#pragma once

#include "platform/async/Suspend.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace pelmora::detail {

// An unbounded queue with one receiving task; senders may be on any thread. `receive` gives
// nothing once the channel is closed and drained, and rethrows a failure it was closed with.
template <class T>
class Channel : public std::enable_shared_from_this<Channel<T>> {
 public:
  void send(T value) {
    std::shared_ptr<Completion<Unit>> waiter;
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      items_.push_back(std::move(value));
      waiter = std::exchange(waiter_, nullptr);
    }
    if (waiter) waiter->resolve(Unit{});
  }

  void close(std::exception_ptr failure = nullptr) {
    std::shared_ptr<Completion<Unit>> waiter;
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      closed_ = true;
      failure_ = std::move(failure);
      waiter = std::exchange(waiter_, nullptr);
    }
    if (waiter) waiter->resolve(Unit{});
  }

  Task<std::optional<T>> receive() {
    auto self = this->shared_from_this();
    for (;;) {
      // Taking a buffered item is a receive like waiting for one: a cancelled receiver takes none.
      co_await ensureActive();
      {
        std::lock_guard lock(mutex_);
        if (!items_.empty()) {
          T value = std::move(items_.front());
          items_.pop_front();
          co_return std::optional<T>(std::move(value));
        }
        if (closed_) {
          if (failure_) std::rethrow_exception(failure_);
          co_return std::nullopt;
        }
      }
      auto wait = suspendUntil<Unit>([self](std::shared_ptr<Completion<Unit>> completion) -> Canceller<Unit> {
        {
          std::lock_guard lock(self->mutex_);
          if (self->items_.empty() && !self->closed_) {
            self->waiter_ = completion;
            return [self] {
              std::lock_guard inner(self->mutex_);
              self->waiter_ = nullptr;
            };
          }
        }
        completion->resolve(Unit{});
        return {};
      });
      co_await std::move(wait);
    }
  }

 private:
  std::mutex mutex_;
  std::deque<T> items_;
  bool closed_ = false;
  std::exception_ptr failure_;
  std::shared_ptr<Completion<Unit>> waiter_;
};

}  // namespace pelmora::detail
