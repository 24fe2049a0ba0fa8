/*
 * kinds() builds one Kind for each suspension point, and its factory makes a Point: a task that
 * waits there, an action that makes the result arrive, a check that the arrival is fully in place,
 * and an owner to keep alive. rows() crosses each kind with four timings, skipping the two waiting
 * timings for kinds that do not suspend. The parameterized test launches waitFor on an
 * immediate-main scope and orders the arrival (from another thread) and the cancellation as its
 * timing says. It then pumps main until the job completes and compares the recorded outcome.
 * Operation, Hop and Producer supply results that arrive from other threads.
 */
#include "platform/async/Channel.h"
#include "platform/async/Deferred.h"
#include "platform/async/Delay.h"
#include "platform/async/EventStream.h"
#include "platform/async/MainExecutor.h"
#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/Suspend.h"
#include "platform/async/ThreadPool.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Every suspension point of the task layer, cancelled before the task reaches it, while it waits
// there, and after its result arrived but before the task took it: the task always resumes with
// the cancellation, never with the value.
namespace pelmora {
namespace {

using testing::mainQueue;

// An operation whose result (7) the test hands over from another thread.
struct Operation {
  // Guards both `arrived` and `pending`, so perform and arrive always agree on whether the result
  // is already there.
  std::mutex mutex;
  bool arrived = false;
  std::shared_ptr<Completion<int>> pending;

  // Takes the waiting completion under the lock but resolves it after the lock is released, so
  // code run by resolve can take the mutex again.
  void arrive() {
    std::shared_ptr<Completion<int>> waiting;
    {
      std::lock_guard lock(mutex);
      arrived = true;
      waiting = std::exchange(pending, nullptr);
    }
    if (waiting) waiting->resolve(7);
  }
};

Task<int> perform(std::shared_ptr<Operation> op) {
  // If the result has not arrived, the completion is parked in `pending`, and the returned
  // canceller clears it; otherwise the completion is resolved at once with 7 and no canceller is
  // returned.
  auto wait = suspendUntil<int>([op](std::shared_ptr<Completion<int>> completion) -> Canceller<int> {
    {
      std::lock_guard lock(op->mutex);
      if (!op->arrived) {
        op->pending = completion;
        return [op] {
          std::lock_guard inner(op->mutex);
          op->pending = nullptr;
        };
      }
    }
    completion->resolve(7);
    return {};
  });
  co_return co_await std::move(wait);
}

Task<int> delayThenSeven(std::int64_t ms) {
  co_await delay(ms);
  co_return 7;
}

Task<int> receiveOne(std::shared_ptr<detail::Channel<int>> channel) {
  auto item = co_await channel->receive();
  // value_or(-1) gives -1 when receive yields no item.
  co_return item.value_or(-1);
}

Task<int> joinThenSeven(Job job) {
  co_await job.join();
  co_return 7;
}

Task<int> awaitDeferred(Deferred<int> deferred) {
  int value = co_await deferred;
  co_return value;
}

Task<int> joinScopeThenSeven(std::shared_ptr<SupervisorScope> scope) {
  co_await scope->join();
  co_return 7;
}

// A child task that moves to the pool, blocks there until released, and returns to its awaiter
// through the main queue.
struct Hop {
  // A single pool thread; `released` is a shared future so the child can wait on it while the test
  // keeps the promise.
  ThreadPool pool{1};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
};

Task<int> childOnPool(std::shared_ptr<Hop> hop) {
  co_await resumeOn(hop->pool);
  // Woken by the release, not by polling; bounded, so that a row that fails before it releases
  // ends rather than leaving the pool's thread (and the test) waiting for ever.
  (void)hop->released.wait_for(std::chrono::seconds(60));
  co_return 7;
}

// A producer on the pool whose result is taken as a Deferred or by joining its scope.
struct Producer {
  ThreadPool pool{1};
  std::shared_ptr<SupervisorScope> scope = std::make_shared<SupervisorScope>(pool);
  std::shared_ptr<Operation> op = std::make_shared<Operation>();
  // Members are initialised in declaration order, so `scope` and `op` exist before this async
  // starts perform on the pool.
  Deferred<int> result = scope->async(perform(op));
  // Cancels the producer's scope, so a perform still waiting does not go on past the Producer.
  ~Producer() { scope->cancel(); }
};

// One suspension point: `wait` suspends there and gives 7 once `arrive` (run on another thread)
// made the result available; `arrived` tells when it is fully in place.
struct Point {
  std::function<Task<int>()> wait;
  std::function<void()> arrive;
  std::function<bool()> arrived;
  // An extra reference to the object behind the point.
  std::shared_ptr<void> keep;
};

Point point(
    std::function<Task<int>()> wait, std::function<void()> arrive = [] {},
    std::function<bool()> arrived = [] { return true; }, std::shared_ptr<void> keep = nullptr) {
  return Point{std::move(wait), std::move(arrive), std::move(arrived), std::move(keep)};
}

struct Kind {
  std::string name;
  bool suspends;  // false: the result is there at once, so only "before" applies
  std::function<Point(testing::VirtualTime&)> make;
};

std::vector<Kind> kinds() {
  return {
      {"AnOperationsResult", true,
       [](testing::VirtualTime&) {
         auto op = std::make_shared<Operation>();
         return point([op] { return perform(op); }, [op] { op->arrive(); });
       }},
      {"ATimer", true,
       [](testing::VirtualTime& time) {
         // Captures the fixture's VirtualTime by reference, and advances it from the arriving
         // thread.
         return point([] { return delayThenSeven(50); }, [&time] { time.service().advanceBy(50); });
       }},
      {"AZeroDelay", false, [](testing::VirtualTime&) { return point([] { return delayThenSeven(0); }); }},
      {"ANegativeDelay", false, [](testing::VirtualTime&) { return point([] { return delayThenSeven(-5); }); }},
      {"AChannelItem", true,
       [](testing::VirtualTime&) {
         auto channel = std::make_shared<detail::Channel<int>>();
         return point([channel] { return receiveOne(channel); }, [channel] { channel->send(7); });
       }},
      {"AStateStreamsCurrentValue", false,
       [](testing::VirtualTime&) {
         // The value 7 is already current, so first() returns without suspending.
         StateStream<int> state(7);
         return point([state] { return state.flow().first(); });
       }},
      {"AStateStreamChange", true,
       [](testing::VirtualTime&) {
         StateStream<int> state(0);
         // The filter skips the initial 0, so only set(7) ends the wait.
         return point([state] { return state.flow().filter([](const int& v) { return v == 7; }).first(); },
                      [state] { state.set(7); });
       }},
      {"AnEvent", true,
       [](testing::VirtualTime&) {
         // The replay slot keeps 7 when it is emitted before collection, which is how the
         // CancelledBefore row finds it.
         EventStream<int> events(1, 0);
         return point([events] { return events.flow().first(); }, [events] { events.tryEmit(7); });
       }},
      {"JoiningAJob", true,
       [](testing::VirtualTime&) {
         auto other = std::make_shared<JobState>();
         return point([other] { return joinThenSeven(Job(other)); },
                      [other] { other->complete(JobOutcome::Succeeded); });
       }},
      {"AChildTaskThatHoppedToThePool", true,
       [](testing::VirtualTime&) {
         auto hop = std::make_shared<Hop>();
         return point([hop] { return childOnPool(hop); }, [hop] { hop->release.set_value(); }, [] { return true; },
                      hop);
       }},
      {"ADeferredResult", true,
       [](testing::VirtualTime&) {
         auto producer = std::make_shared<Producer>();
         return point([producer] { return awaitDeferred(producer->result); }, [producer] { producer->op->arrive(); },
                      [producer] { return producer->result.isCompleted(); }, producer);
       }},
      {"JoiningAScope", true,
       [](testing::VirtualTime&) {
         auto producer = std::make_shared<Producer>();
         return point([producer] { return joinScopeThenSeven(producer->scope); },
                      [producer] { producer->op->arrive(); },
                      [producer] { return producer->scope->runningCount() == 0; }, producer);
       }},
  };
}

enum class Timing { NotCancelled, CancelledBefore, CancelledWhileWaiting, CancelledAfterTheResultArrived };

struct Row {
  std::string name;
  Kind kind;
  Timing timing;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::vector<Row> rows() {
  const std::vector<std::pair<Timing, std::string>> timings = {
      {Timing::NotCancelled, "NotCancelled"},
      {Timing::CancelledBefore, "CancelledBefore"},
      {Timing::CancelledWhileWaiting, "CancelledWhileWaiting"},
      {Timing::CancelledAfterTheResultArrived, "CancelledAfterTheResultArrived"},
  };
  std::vector<Row> result;
  // 9 suspending kinds give 4 rows each and 3 non-suspending kinds give 2 each, 42 rows in all,
  // each named kind_timing.
  for (const auto& kind : kinds()) {
    for (const auto& [timing, name] : timings) {
      const bool waits = timing == Timing::CancelledWhileWaiting || timing == Timing::CancelledAfterTheResultArrived;
      if (waits && !kind.suspends) continue;
      result.push_back({kind.name + "_" + name, kind, timing});
    }
  }
  return result;
}

// With cancelFirst, the task cancels its own job before calling wait(), so it reaches the
// suspension point already cancelled; exceptions other than CancellationError leave outcome unset
// and propagate.
Task<void> waitFor(std::function<Task<int>()> wait, bool cancelFirst, std::string* outcome) {
  try {
    if (cancelFirst) {
      TaskContext context = co_await currentContext();
      context.job->cancel("stop");
    }
    auto waiting = wait();
    int value = co_await std::move(waiting);
    *outcome = "value " + std::to_string(value);
  } catch (const CancellationError& e) {
    *outcome = "cancelled: " + e.message();
  }
}

void arriveFromAnotherThread(const Point& point) {
  // Joined at once, so the arrival has run on another thread before this returns, and the captured
  // reference stays valid.
  std::thread([&point] { point.arrive(); }).join();
}

class SuspensionPoints : public ::testing::TestWithParam<Row> {
 protected:
  testing::VirtualTime time;
  // Declared after `time`, so the scope is destroyed first.
  SupervisorScope scope{MainExecutor::immediate()};
};

TEST_P(SuspensionPoints, ResumeWithTheCancellationNeverWithTheValue) {
  const Row& row = GetParam();
  Point point = row.kind.make(time);
  std::string outcome;
  Job job;
  switch (row.timing) {
    case Timing::NotCancelled:
      job = scope.launch(waitFor(point.wait, false, &outcome));
      arriveFromAnotherThread(point);
      break;
    case Timing::CancelledBefore:
      arriveFromAnotherThread(point);
      // Waits until the result is fully in place, then drains whatever the arrival queued on main
      // before the task starts.
      ASSERT_TRUE(testing::waitUntil(point.arrived));
      mainQueue().runPending();
      job = scope.launch(waitFor(point.wait, true, &outcome));
      break;
    case Timing::CancelledWhileWaiting:
      job = scope.launch(waitFor(point.wait, false, &outcome));
      // The job is cancelled before the result is triggered.
      job.cancel("stop");
      arriveFromAnotherThread(point);
      break;
    case Timing::CancelledAfterTheResultArrived:
      job = scope.launch(waitFor(point.wait, false, &outcome));
      arriveFromAnotherThread(point);
      // The task's resumption waits in the main queue when the cancellation comes.
      ASSERT_TRUE(testing::waitUntil([] { return mainQueue().size() > 0; }));
      job.cancel("stop");
      break;
  }
  // Resumptions are delivered through the main queue, so it must be pumped for the job to finish.
  ASSERT_TRUE(testing::pumpUntil([&] { return job.isCompleted(); }));
  if (row.timing == Timing::NotCancelled) {
    EXPECT_EQ(outcome, "value 7");
  } else {
    EXPECT_EQ(outcome, "cancelled: stop");
  }
}

INSTANTIATE_TEST_SUITE_P(Every, SuspensionPoints, ::testing::ValuesIn(rows()), testing::CaseName());

}  // namespace
}  // namespace pelmora
