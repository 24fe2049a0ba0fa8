/*
 * Defines cold flows as a source function that takes a collector and returns a task pushing each
 * value through it, awaiting each push in turn. Operators wrap the upstream source so each value
 * passes through a step coroutine before reaching the downstream collector, and each collection
 * calls the whole chain anew. Early exit uses FlowAbort, a cancellation tagged with its owner, so
 * first() can stop the upstream while catchError lets it through. catchError marks collector
 * failures with DownstreamFailure so that it handles only upstream ones. combine runs both flows
 * in an inner SupervisorScope feeding a Channel that the downstream drains.
 */
#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Channel.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/Task.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelmora {

template <class T>
class Flow;

namespace detail {

// Ends a collection early from inside it. A cancellation to every `catchError`, so none swallows it.
class FlowAbort final : public CancellationError {
 public:
  // owner identifies the first() call that threw it, so a different first() does not treat this
  // abort as its own.
  explicit FlowAbort(const void* owner) : CancellationError("flow aborted"), owner(owner) {}
  const void* owner;
};

template <class F, class T>
Task<void> invokeSync(F action, T value) {
  // Lets a collector that returns nothing be used where a Task<void> collector is expected.
  action(std::move(value));
  co_return;
}

// Accepts an action returning Task<void> or returning nothing.
template <class T, class F>
std::function<Task<void>(T)> toCollector(F action) {
  if constexpr (std::is_same_v<std::invoke_result_t<F&, T>, Task<void>>) {
    return std::function<Task<void>(T)>(std::move(action));
  } else {
    return [action = std::move(action)](T value) { return invokeSync(action, std::move(value)); };
  }
}

template <class T>
Task<void> runSource(std::function<Task<void>(std::function<Task<void>(T)>)> source,
                     std::function<Task<void>(T)> collector) {
  // Source and collector are parameters and so live in the coroutine frame for the whole
  // collection, even after the Flow or operator lambda that made them is gone.
  co_await source(std::move(collector));
}

template <class T>
Task<void> onEachStep(std::function<Task<void>(T)> action, std::function<Task<void>(T)> downstream, T value) {
  // action receives a copy, so the untouched value still goes downstream.
  co_await action(value);
  co_await downstream(std::move(value));
}

template <class T>
Task<void> filterStep(std::function<bool(const T&)> predicate, std::function<Task<void>(T)> downstream, T value) {
  // A rejected value ends this step without reaching the downstream, and the upstream goes on to
  // its next value.
  if (!predicate(value)) co_return;
  co_await downstream(std::move(value));
}

template <class T, class R, class F>
Task<void> mapStep(F transform, std::function<Task<void>(R)> downstream, T value) {
  co_await downstream(transform(std::move(value)));
}

// Carries a failure of the collector up through the operators above it, so that a catchError
// there lets it pass: catchError handles failures of its upstream only.
struct DownstreamFailure {
  std::exception_ptr error;
};

// Wraps failures of the downstream collector in DownstreamFailure; cancellations, including
// FlowAbort, pass unchanged.
template <class T>
Task<void> shieldDownstream(std::function<Task<void>(T)> downstream, T value) {
  std::exception_ptr failure;
  try {
    co_await downstream(std::move(value));
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) throw DownstreamFailure{failure};
}

template <class T>
Task<void> catchImpl(std::function<Task<void>(std::function<Task<void>(T)>)> source,
                     std::function<void(std::exception_ptr)> handler, std::function<Task<void>(T)> downstream) {
  std::exception_ptr failure;
  std::exception_ptr passOn;
  try {
    // Every value goes through shieldDownstream, so any unwrapped failure reaching the catch below
    // came from the upstream.
    std::function<Task<void>(T)> shielded = [downstream](T value) {
      return shieldDownstream<T>(downstream, std::move(value));
    };
    auto collection = source(std::move(shielded));
    co_await std::move(collection);
  } catch (const CancellationError&) {
    throw;
  } catch (const DownstreamFailure& fromBelow) {
    // Unwraps one layer and rethrows what the downstream threw. When that is itself a
    // DownstreamFailure from a catchError further down, the layer above unwraps it in turn.
    passOn = fromBelow.error;
  } catch (...) {
    failure = std::current_exception();
  }
  if (passOn) std::rethrow_exception(passOn);
  // The handler runs after the try, and the flow then ends normally with no further values.
  if (failure) handler(failure);
}

template <class T>
Task<void> keepFirst(std::shared_ptr<std::optional<T>> slot, const void* owner, T value) {
  slot->emplace(std::move(value));
  // Stores the value and then stops the upstream; the co_return after it only makes this function
  // a coroutine.
  throw FlowAbort(owner);
  co_return;
}

}  // namespace detail

// Thrown by Flow::first() when the flow ends without a value.
class EmptyFlowError : public std::runtime_error {
 public:
  EmptyFlowError() : std::runtime_error("The flow ended without a value.") {}
};

// A cold stream: nothing happens until collected, and every collection runs the producer anew.
template <class T>
class Flow {
 public:
  using Collector = std::function<Task<void>(T)>;
  using Source = std::function<Task<void>(Collector)>;

  explicit Flow(Source source) : source_(std::move(source)) {}

  // A flow that runs `make` on each collection and emits its one value.
  static Flow fromTask(std::function<Task<T>()> make) {
    // make is called once per collection, so each collection runs a new task.
    return Flow([make](Collector collector) { return emitOnce(make, std::move(collector)); });
  }
  static Flow of(std::vector<T> values) {
    return Flow([values](Collector collector) { return emitAll(values, std::move(collector)); });
  }

  template <class F>
  Task<void> collect(F action) const {
    // runSource gets its own copy of source_, so a started collection does not depend on this Flow
    // object.
    return detail::runSource<T>(source_, detail::toCollector<T>(std::move(action)));
  }
  Task<void> collect() const {
    return collect([](T) {});
  }

  template <class F>
  Flow onEach(F action) const {
    auto step = detail::toCollector<T>(std::move(action));
    // The new flow holds a copy of the upstream source, not a reference to this flow.
    auto upstream = source_;
    return Flow([upstream, step](Collector downstream) {
      return detail::runSource<T>(
          upstream, [step, downstream](T value) { return detail::onEachStep<T>(step, downstream, std::move(value)); });
    });
  }

  template <class F, class R = std::invoke_result_t<F&, T>>
  Flow<R> map(F transform) const {
    auto upstream = source_;
    return Flow<R>([upstream, transform](std::function<Task<void>(R)> downstream) {
      return detail::runSource<T>(upstream, [transform, downstream](T value) {
        return detail::mapStep<T, R, F>(transform, downstream, std::move(value));
      });
    });
  }

  // Passes on only the values that satisfy `predicate`.
  Flow filter(std::function<bool(const T&)> predicate) const {
    auto upstream = source_;
    return Flow([upstream, predicate](Collector downstream) {
      return detail::runSource<T>(upstream, [predicate, downstream](T value) {
        return detail::filterStep<T>(predicate, downstream, std::move(value));
      });
    });
  }

  // Hands a failure of the upstream to `handler` and ends the flow normally. Never sees a cancellation.
  Flow catchError(std::function<void(std::exception_ptr)> handler) const {
    auto upstream = source_;
    return Flow([upstream, handler](Collector downstream) {
      return detail::catchImpl<T>(upstream, handler, std::move(downstream));
    });
  }

  // The first value; the upstream stops right after it.
  Task<T> first() const { return firstImpl(source_); }

  Job launchIn(SupervisorScope& scope) const { return scope.launch(collect()); }

  const Source& source() const { return source_; }

 private:
  static Task<void> emitOnce(std::function<Task<T>()> make, Collector collector) {
    T value = co_await make();
    co_await collector(std::move(value));
  }
  static Task<void> emitAll(std::vector<T> values, Collector collector) {
    for (auto& value : values) co_await collector(value);
  }
  static Task<T> firstImpl(Source source) {
    auto slot = std::make_shared<std::optional<T>>();
    // The slot's address is unique to this call while the slot lives, so it tags this call's
    // abort.
    const void* owner = slot.get();
    try {
      auto collection = source([slot, owner](T value) { return detail::keepFirst<T>(slot, owner, std::move(value)); });
      co_await std::move(collection);
    } catch (const detail::FlowAbort& abort) {
      // An abort with a different owner is not this call's to stop, so it keeps unwinding.
      if (abort.owner != owner) throw;
    }
    // Reached when the upstream ended without emitting anything.
    if (!*slot) throw EmptyFlowError();
    co_return std::move(**slot);
  }

  Source source_;
};

namespace detail {

template <class A, class B, class R>
struct CombineState {
  std::mutex mutex;
  std::optional<A> a;
  std::optional<B> b;
  int running = 2;
  std::shared_ptr<Channel<R>> channel = std::make_shared<Channel<R>>();
};

template <class A, class B, class R, class F, class V, bool IsFirst>
Task<void> feedCombine(Flow<V> flow, std::shared_ptr<CombineState<A, B, R>> state, F combiner) {
  try {
    auto collection = flow.collect([state, combiner](V value) {
      std::optional<R> out;
      {
        std::lock_guard lock(state->mutex);
        if constexpr (IsFirst) {
          state->a = std::move(value);
        } else {
          state->b = std::move(value);
        }
        // Combining under the lock pairs each new value with the other side's latest one; sending
        // happens after unlocking.
        if (state->a && state->b) out.emplace(combiner(*state->a, *state->b));
      }
      if (out) state->channel->send(std::move(*out));
    });
    co_await std::move(collection);
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
    // A failure on either side closes the channel with that failure, so the receiving loop
    // rethrows it and then cancels the other feeder.
    state->channel->close(std::current_exception());
    co_return;
  }
  bool last;
  {
    std::lock_guard lock(state->mutex);
    // Only the second feeder to end normally closes the channel, so the combined flow ends only
    // after both sides end.
    last = --state->running == 0;
  }
  if (last) state->channel->close();
}

template <class A, class B, class R, class F>
Task<void> combineImpl(Flow<A> first, Flow<B> second, F combiner, std::function<Task<void>(R)> downstream) {
  TaskContext context = co_await currentContext();
  auto state = std::make_shared<CombineState<A, B, R>>();
  // Feeders run on the collecting task's executor, in a scope separate from the caller's.
  auto inner = std::make_shared<SupervisorScope>(*context.executor);
  JobState::HandlerId link = 0;
  // Cancelling the collecting job cancels both feeders through the inner scope.
  if (context.job) link = context.job->onCancel([inner] { inner->cancel(); });
  inner->launch(feedCombine<A, B, R, F, A, true>(std::move(first), state, combiner));
  inner->launch(feedCombine<A, B, R, F, B, false>(std::move(second), state, combiner));
  std::exception_ptr failure;
  try {
    // Kept out of loop conditions: g++ 12 mishandles co_await there.
    for (;;) {
      std::optional<R> value = co_await state->channel->receive();
      if (!value) break;
      co_await downstream(std::move(*value));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Feeders are cancelled however the drain ended, whether normally, by a side failing or by the
  // downstream failing. The cancel link is then removed before any rethrow.
  inner->cancel();
  if (context.job && link) context.job->removeCancelHandler(link);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace detail

// Emits combiner(latestA, latestB) whenever either side emits, once both have a value; ends when
// both end, fails when either fails.
template <class A, class B, class F, class R = std::invoke_result_t<F&, const A&, const B&>>
Flow<R> combine(Flow<A> first, Flow<B> second, F combiner) {
  // Each collection of the combined flow runs combineImpl anew, with fresh state and a fresh
  // channel.
  return Flow<R>([first, second, combiner](std::function<Task<void>(R)> downstream) {
    return detail::combineImpl<A, B, R, F>(first, second, combiner, std::move(downstream));
  });
}

}  // namespace pelmora
