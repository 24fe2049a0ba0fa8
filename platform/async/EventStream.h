/*
 * Implements a hot multi-subscriber event stream over one buffer indexed by absolute sequence
 * numbers. EventCore holds events from sequence head_ onward, plus each subscriber's next sequence
 * and optional waiter, all under one mutex. tryEmit appends and wakes waiters, take reads by
 * sequence, and trim drops events that no subscriber and no replay slot still needs. collectEvents
 * subscribes, alternates take and awaitEvent, and unsubscribes when its frame ends. EventSource
 * turns a core into a Flow where each collection is a fresh subscription, and EventStream adds the
 * emitting side.
 */
#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Suspend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pelmora {

namespace detail {

template <class T>
class EventCore : public std::enable_shared_from_this<EventCore<T>> {
 public:
  // next is the sequence number of the next event this subscriber takes; waiter is set only while
  // its collection is suspended in awaitEvent.
  struct Subscriber {
    std::uint64_t next = 0;
    std::shared_ptr<Completion<Unit>> waiter;
  };

  // capacity_ is how many untaken events a subscriber may have before emits are refused: replay 2
  // and extra 3 give 5.
  EventCore(std::size_t replay, std::size_t extra) : replay_(replay), capacity_(replay + extra) {}

  bool tryEmit(T value) {
    std::vector<std::shared_ptr<Completion<Unit>>> waiters;
    {
      std::lock_guard lock(mutex_);
      const std::uint64_t end = head_ + buffer_.size();
      for (const auto& subscriber : subscribers_) {
        const std::uint64_t pending = end - subscriber->next;
        // With zero capacity, an event is accepted only when every subscriber has taken everything
        // and is suspended waiting. Otherwise a subscriber with capacity_ untaken events blocks
        // the emit: capacity 5, head 10, 6 buffered (end 16), next 11 gives pending 5, so the
        // event is dropped.
        const bool full = capacity_ == 0 ? (pending > 0 || !subscriber->waiter) : pending >= capacity_;
        // The check runs for all subscribers before the push, so either every subscriber gets the
        // event or none does.
        if (full) return false;
      }
      buffer_.push_back(std::move(value));
      for (auto& subscriber : subscribers_) {
        // Waiters are detached under the lock but resolved only after it is released.
        if (subscriber->waiter) waiters.push_back(std::exchange(subscriber->waiter, nullptr));
      }
      // With no subscribers and replay 0, trim drops the new event at once, yet tryEmit still
      // returns true.
      trim();
    }
    for (auto& waiter : waiters) waiter->resolve(Unit{});
    return true;
  }

  std::shared_ptr<Subscriber> subscribe() {
    std::lock_guard lock(mutex_);
    auto subscriber = std::make_shared<Subscriber>();
    const std::uint64_t end = head_ + buffer_.size();
    // A new subscriber starts at the last min(replay_, buffered) events: with replay 2 and events
    // 10 to 14 buffered (end 15) it starts at 13.
    subscriber->next = end - std::min<std::uint64_t>(replay_, buffer_.size());
    subscribers_.push_back(subscriber);
    return subscriber;
  }

  void unsubscribe(const std::shared_ptr<Subscriber>& subscriber) {
    std::lock_guard lock(mutex_);
    subscribers_.remove(subscriber);
    // Removing the slowest subscriber may let trim drop events only it was holding back.
    trim();
  }

  std::optional<T> take(Subscriber& subscriber) {
    std::lock_guard lock(mutex_);
    if (subscriber.next >= head_ + buffer_.size()) return std::nullopt;
    // Copies rather than moves, since other subscribers may still need this event; the index is
    // valid because trim never drops past any subscriber's next.
    T value = buffer_[subscriber.next - head_];
    ++subscriber.next;
    // Taking may free the oldest event when this subscriber was the slowest.
    trim();
    return value;
  }

  Task<void> awaitEvent(std::shared_ptr<Subscriber> subscriber) {
    auto self = this->shared_from_this();
    auto wait = suspendUntil<Unit>([self, subscriber](std::shared_ptr<Completion<Unit>> completion) -> Canceller<Unit> {
      {
        std::lock_guard lock(self->mutex_);
        // The availability check is repeated under the lock, so an emit between a failed take and
        // this point is not missed; if something arrived, the wait resolves at once.
        if (subscriber->next >= self->head_ + self->buffer_.size()) {
          subscriber->waiter = completion;
          return [self, subscriber] {
            std::lock_guard inner(self->mutex_);
            subscriber->waiter = nullptr;
          };
        }
      }
      completion->resolve(Unit{});
      return {};
    });
    co_await std::move(wait);
  }

  std::size_t subscriberCount() const {
    std::lock_guard lock(mutex_);
    return subscribers_.size();
  }

 private:
  // Keeps what the slowest subscriber has not taken and the replay cache; drops the rest.
  void trim() {
    const std::uint64_t end = head_ + buffer_.size();
    // Example: replay 1, head 10, 5 buffered (end 15), subscribers at 12 and 14; keepFrom =
    // min(14, 12, 14) = 12, so events 10 and 11 are dropped.
    std::uint64_t keepFrom = end - std::min<std::uint64_t>(replay_, buffer_.size());
    for (const auto& subscriber : subscribers_) keepFrom = std::min(keepFrom, subscriber->next);
    while (head_ < keepFrom) {
      buffer_.pop_front();
      ++head_;
    }
  }

  mutable std::mutex mutex_;
  const std::size_t replay_;
  const std::size_t capacity_;
  std::deque<T> buffer_;
  std::uint64_t head_ = 0;
  std::list<std::shared_ptr<Subscriber>> subscribers_;
};

template <class T>
Task<void> collectEvents(std::shared_ptr<EventCore<T>> core, std::function<Task<void>(T)> collector) {
  // Subscribing happens before the first take, so the replayed events are fixed when the
  // collection starts.
  auto subscriber = core->subscribe();
  // Leave unsubscribes in its destructor, so the subscription ends however the frame finishes,
  // including by failure or cancellation.
  struct Leave {
    std::shared_ptr<EventCore<T>> core;
    std::shared_ptr<typename EventCore<T>::Subscriber> subscriber;
    ~Leave() { core->unsubscribe(subscriber); }
  } leave{core, subscriber};
  for (;;) {
    std::optional<T> value = core->take(*subscriber);
    if (!value) {
      co_await core->awaitEvent(subscriber);
      continue;
    }
    // Taking a kept event is a receive like waiting for one: a cancelled collection ends here
    // instead of handing on what the stream buffered for it.
    co_await ensureActive();
    // The collector is awaited before the next take, so a slow collector accumulates untaken
    // events and can make tryEmit refuse.
    co_await collector(std::move(*value));
  }
}

}  // namespace detail

// The read side of an event stream.
template <class T>
class EventSource {
 public:
  explicit EventSource(std::shared_ptr<detail::EventCore<T>> core) : core_(std::move(core)) {}

  Flow<T> flow() const {
    auto core = core_;
    // The lambda holds the core, so the buffer outlives the EventSource for as long as any
    // collection runs.
    return Flow<T>([core](std::function<Task<void>(T)> collector) {
      return detail::collectEvents<T>(core, std::move(collector));
    });
  }
  template <class F>
  Task<void> collect(F action) const {
    return flow().collect(std::move(action));
  }
  std::size_t subscriberCount() const { return core_->subscriberCount(); }

 protected:
  std::shared_ptr<detail::EventCore<T>> core_;
};

// A hot stream of events. A new collector first gets up to `replay` recent events. Emitting never
// waits: when a collector still has `replay + extra` events it has not taken, the new event is
// dropped and tryEmit returns false. Thread-safe.
template <class T>
class EventStream : public EventSource<T> {
 public:
  explicit EventStream(std::size_t replay = 0, std::size_t extra = 0)
      : EventSource<T>(std::make_shared<detail::EventCore<T>>(replay, extra)) {}

  bool tryEmit(T value) const { return this->core_->tryEmit(std::move(value)); }
  // Shares the same core but exposes no way to emit.
  EventSource<T> source() const { return EventSource<T>(this->core_); }
};

}  // namespace pelmora
