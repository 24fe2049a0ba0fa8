/*
 * Pins down the ordering rules of the async runtime. MainExecutor runs a launched task in place
 * until its first suspension, and holds work enqueued during a step until the step suspends or
 * returns. post() is always deferred, and work from other threads goes through the main queue.
 * Cancellation, SupervisorScope, resumeOn, ThreadPool and Job tests build on those rules. Under
 * VirtualTime, delay() timers fire only when a test advances it, and mainQueue().runPending()
 * drains queued work by hand.
 */
#include "platform/async/Delay.h"
#include "platform/async/MainExecutor.h"
#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/Suspend.h"
#include "platform/async/ThreadPool.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {
namespace {

using testing::mainQueue;
using namespace std::chrono_literals;

using testing::waitUntil;

// Logs on each side of its only real suspension, the delay.
Task<void> record(std::vector<std::string>* log, std::string name, StateStream<int> trigger) {
  log->push_back(name + ":start");
  co_await trigger.flow().first();  // the current value: does not suspend for a change
  co_await delay(10);
  log->push_back(name + ":resumed");
}

TEST(MainExecutor, TaskLaunchedFromPlainCodeRunsInPlaceUntilItsFirstSuspension) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  std::vector<std::string> log;
  StateStream<int> trigger(1);
  log.push_back("before");
  scope.launch(record(&log, "a", trigger));
  log.push_back("after");
  // a:start is logged before launch returns, so the task ran in place; the resumed entry waits for
  // the clock.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "a:start", "after"}));
  time.advanceBy(10);
  EXPECT_EQ(log.back(), "a:resumed");
}

TEST(MainExecutor, WorkEnqueuedInsideAStepRunsWhenTheStepSuspends) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  std::vector<std::string> log;
  auto outer = [](SupervisorScope* s, std::vector<std::string>* log) -> Task<void> {
    log->push_back("outer:1");
    // Launched mid-step, the inner task is queued rather than run inside outer's step.
    s->launch([](std::vector<std::string>* log) -> Task<void> {
      log->push_back("inner");
      co_return;
    }(log));
    log->push_back("outer:2");
    co_await delay(5);
    log->push_back("outer:3");
  };
  scope.launch(outer(&scope, &log));
  // inner runs only once outer reaches delay(5), so after outer:2.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "outer:2", "inner"}));
  time.advanceBy(5);
  EXPECT_EQ(log.back(), "outer:3");
  // Nothing is left behind on the queue.
  EXPECT_EQ(mainQueue().size(), 0u);
}

TEST(MainExecutor, PlainPostIsAlwaysDeferred) {
  bool ran = false;
  // Even on the main thread with no step running, post doesn't run the work in place, unlike
  // dispatch.
  MainExecutor::immediate().post([&] { ran = true; });
  EXPECT_FALSE(ran);
  mainQueue().runPending();
  EXPECT_TRUE(ran);
}

TEST(MainExecutor, WorkFromAnotherThreadIsPostedToTheMainQueue) {
  std::thread::id ranOn;
  // dispatch from a thread other than the main one can't run the work in place, so the work waits
  // on the main queue.
  std::thread other([&] { MainExecutor::immediate().dispatch([&] { ranOn = std::this_thread::get_id(); }); });
  other.join();
  // A default id means the work hasn't run yet.
  EXPECT_EQ(ranOn, std::thread::id());
  mainQueue().runPending();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// A nested event loop (a modal dialog's exec()) pumps the main queue from inside a step.
Task<void> stepThatPumpsTheQueue(std::vector<std::string>* log) {
  log->push_back("step:start");
  // A no-op dispatched from another thread sits on the main queue ahead of the step's own work.
  std::thread([] { MainExecutor::immediate().dispatch([] {}); }).join();
  MainExecutor::immediate().post([log] { log->push_back("posted"); });
  MainExecutor::immediate().dispatch([log] { log->push_back("enqueued by the step"); });
  mainQueue().runPending();
  log->push_back("step:end");
  co_return;
}

TEST(MainExecutor, WorkPostedToTheMainQueueRunsWhenANestedLoopPumpsIt) {
  SupervisorScope scope(MainExecutor::immediate());
  std::vector<std::string> log;
  // The pump runs inside a step that was itself taken from the queue, at depth 1.
  MainExecutor::immediate().post([&] { scope.launch(stepThatPumpsTheQueue(&log)); });
  mainQueue().runPending();
  // The posted work runs inside the nested pump, but the work the step dispatched waits until the
  // step has returned.
  EXPECT_EQ(log, (std::vector<std::string>{"step:start", "posted", "step:end", "enqueued by the step"}));
}

TEST(MainExecutor, WorkEnqueuedByAThrowingStepRunsInItsOwnTurn) {
  std::vector<std::string> log;
  // dispatch at depth 0 runs the step in place, so its exception reaches this caller.
  EXPECT_THROW(MainExecutor::immediate().dispatch([&] {
    MainExecutor::immediate().dispatch([&] { log.push_back("enqueued by the failed step"); });
    throw std::runtime_error("step failed");
  }),
               std::runtime_error);
  // The depth is restored despite the throw.
  EXPECT_EQ(MainExecutor::depth(), 0);
  MainExecutor::immediate().dispatch([&] { log.push_back("unrelated step"); });
  // The unrelated dispatch runs in place and does not drain what the failed step enqueued; only
  // runPending does.
  EXPECT_EQ(log, std::vector<std::string>{"unrelated step"});
  mainQueue().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"unrelated step", "enqueued by the failed step"}));
}

TEST(Cancellation, AResultPostedBeforeCancelResumesAsACancellation) {
  SupervisorScope scope(MainExecutor::immediate());
  std::shared_ptr<Completion<int>> pending;
  bool gotValue = false;
  bool gotCancellation = false;
  auto body = [](std::shared_ptr<Completion<int>>* slot, bool* value, bool* cancelled) -> Task<void> {
    try {
      // The start callback only stores the completion for the test to resolve, and returns an
      // empty Canceller.
      auto wait = suspendUntil<int>([slot](std::shared_ptr<Completion<int>> c) -> Canceller<int> {
        *slot = c;
        return {};
      });
      co_await std::move(wait);
      *value = true;
    } catch (const CancellationError&) {
      *cancelled = true;
    }
  };
  Job job = scope.launch(body(&pending, &gotValue, &gotCancellation));
  // Resolving off the main thread queues the resumption instead of resuming the task at once.
  std::thread producer([&] { pending->resolve(7); });  // resumption queued on the main queue
  producer.join();
  // Cancelling before the queue runs wins over the value already delivered.
  job.cancel();
  mainQueue().runPending();
  EXPECT_FALSE(gotValue);
  EXPECT_TRUE(gotCancellation);
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
}

// The starter cancels its own job from another thread and then looks whether the task already
// ended, as it could on the pool's other thread while the awaiter was still reading its frame.
Task<void> cancelWhileStarting(std::shared_ptr<std::atomic<bool>> endedDuringStart) {
  TaskContext context = co_await currentContext();
  std::shared_ptr<JobState> job = context.job;
  // Cancels from another thread while still inside the start callback, then gives the task up to
  // 300 ms to end; it must not end, because resuming has to wait for this callback to return.
  auto wait = suspendUntil<Unit>([job, endedDuringStart](std::shared_ptr<Completion<Unit>>) -> Canceller<Unit> {
    std::thread([job] { job->cancel(); }).join();
    endedDuringStart->store(waitUntil([job] { return job->isCompleted(); }, 300ms));
    return {};
  });
  co_await std::move(wait);
}

TEST(Cancellation, ACancelWhileTheOperationStartsResumesTheTaskOnlyOnceTheStartReturned) {
  // Two threads, so the task could resume on the other one while the start callback is still
  // running.
  ThreadPool pool(2);
  SupervisorScope scope(pool);
  auto endedDuringStart = std::make_shared<std::atomic<bool>>(false);
  Job job = scope.launch(cancelWhileStarting(endedDuringStart));
  ASSERT_TRUE(waitUntil([&] { return job.isCompleted(); }, 5s));
  EXPECT_FALSE(endedDuringStart->load());
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
}

TEST(Cancellation, CancelledDelayThrowsAtOnceAndRemovesItsTimer) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  std::string seen;
  auto body = [](std::string* seen) -> Task<void> {
    try {
      co_await delay(20000);
      *seen = "value";
    } catch (const CancellationError& e) {
      *seen = "cancelled:" + e.message();
    }
  };
  Job job = scope.launch(body(&seen));
  // The delay has registered its one timer.
  EXPECT_EQ(time.service().pendingCount(), 1u);
  // Cancelling resumes the task in place with the reason before cancel returns, and removes the
  // timer.
  job.cancel("stop");
  EXPECT_EQ(seen, "cancelled:stop");
  EXPECT_EQ(time.service().pendingCount(), 0u);
}

TEST(SupervisorScope, AFailedTaskAffectsNeitherItsSiblingsNorTheScope) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  bool siblingDone = false;
  Job failing = scope.launch([]() -> Task<void> {
    co_await delay(1);
    throw std::runtime_error("boom");
  }());
  scope.launch([](bool* done) -> Task<void> {
    co_await delay(2);
    *done = true;
  }(&siblingDone));
  // At 1 the first task throws; at 2 its sibling still finishes, and the scope stays live.
  time.advanceBy(2);
  EXPECT_EQ(failing.outcome(), JobOutcome::Failed);
  EXPECT_TRUE(siblingDone);
  EXPECT_FALSE(scope.isCancelled());
}

TEST(SupervisorScope, LaunchingIntoACancelledScopeNeverRunsTheBody) {
  SupervisorScope scope(MainExecutor::immediate());
  scope.cancel();
  bool ran = false;
  Job job = scope.launch([](bool* ran) -> Task<void> {
    *ran = true;
    co_return;
  }(&ran));
  // launch returns a Job that is already cancelled and completed, without running the body.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(job.isCancelled());
  EXPECT_TRUE(job.isCompleted());
}

TEST(SupervisorScope, ATaskCancelledBeforeItsFirstStepNeverRuns) {
  SupervisorScope scope(MainExecutor::immediate());
  bool ran = false;
  std::thread other([&] {
    // Off the main thread the launch is queued, so the cancel lands first.
    scope.launch([](bool* ran) -> Task<void> {
      *ran = true;
      co_return;
    }(&ran));
  });
  other.join();
  // The cancel lands before the queued launch runs.
  scope.cancel();
  mainQueue().runPending();
  EXPECT_FALSE(ran);
}

TEST(SupervisorScope, CancelledFromInsideOneOfItsOwnTasks) {
  testing::VirtualTime time;
  auto scope = std::make_unique<SupervisorScope>(MainExecutor::immediate());
  std::vector<std::string> log;
  Job waiter = scope->launch([](std::vector<std::string>* log) -> Task<void> {
    try {
      co_await delay(100);
    } catch (const CancellationError&) {
      log->push_back("waiter cancelled");
      throw;
    }
  }(&log));
  Job self = scope->launch([](std::unique_ptr<SupervisorScope>* scope, std::vector<std::string>* log) -> Task<void> {
    co_await delay(1);
    (*scope)->cancel();
    log->push_back("still running after cancel");
    scope->reset();  // drops the scope while its task is mid-step
    log->push_back("still running after drop");
    co_await delay(1);  // the next suspension throws
    log->push_back("unreachable");
  }(&scope, &log));
  time.advanceBy(1);
  // The step carries on after both the cancel and the scope's destruction; the waiter's
  // cancellation is logged only once that step has ended.
  EXPECT_EQ(log,
            (std::vector<std::string>{"still running after cancel", "still running after drop", "waiter cancelled"}));
  EXPECT_TRUE(waiter.isCompleted());
  EXPECT_TRUE(self.isCompleted());
  EXPECT_EQ(self.outcome(), JobOutcome::Cancelled);
}

TEST(ResumeOn, MovesTheFrameToThePoolAndReturnsToMainForTheAwaiter) {
  ThreadPool pool(2);
  auto onPool = [](ThreadPool* pool) -> Task<std::thread::id> {
    // Moves the rest of this coroutine onto a pool thread.
    co_await resumeOn(*pool);
    co_return std::this_thread::get_id();
  };
  auto outer = [](Task<std::thread::id> inner) -> Task<std::pair<std::thread::id, std::thread::id>> {
    auto poolThread = co_await std::move(inner);
    co_return std::make_pair(poolThread, std::this_thread::get_id());
  };
  // runMain drives this from the main thread; after awaiting inner, outer is back on that thread.
  auto [poolThread, after] = testing::runMain(outer(onPool(&pool)));
  EXPECT_NE(poolThread, std::this_thread::get_id());
  EXPECT_EQ(after, std::this_thread::get_id());
}

TEST(ThreadPool, MayBeDestroyedAsSoonAsTheWorkPostedToItHasRun) {
  // The poster may still be inside post() when its work has run; ThreadSanitizer reports that on
  // every run, elsewhere it is a rare use of a destroyed pool.
  for (int i = 0; i < 100; ++i) {
    auto pool = std::make_unique<ThreadPool>(1);
    ThreadPool* target = pool.get();
    std::atomic<bool> ran{false};
    std::thread poster([target, &ran] { target->post([&ran] { ran = true; }); });
    // The pool is destroyed as soon as the work has run, while the poster may not yet have left
    // post().
    ASSERT_TRUE(waitUntil([&] { return ran.load(); }, 5s));
    pool.reset();
    poster.join();
  }
}

TEST(Job, JoinWaitsForCompletion) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  // A bare delay, launched as a job that completes at 30.
  Job worker = scope.launch(delay(30));
  bool joined = false;
  scope.launch([](Job worker, bool* joined) -> Task<void> {
    co_await worker.join();
    *joined = true;
  }(worker, &joined));
  // At 29 the worker is still pending.
  time.advanceBy(29);
  EXPECT_FALSE(joined);
  time.advanceBy(1);
  EXPECT_TRUE(joined);
}

Task<void> joinThenMark(Task<void> join, bool* joined) {
  co_await std::move(join);
  *joined = true;
}

TEST(Job, JoinWaitsForTheJobItWasCalledOnEvenWhenTheHandleIsReused) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  Job worker = scope.launch(delay(30));
  // The join task is taken before the handle is overwritten, and still follows the original job.
  Task<void> join = worker.join();
  worker = Job();
  bool joined = false;
  scope.launch(joinThenMark(std::move(join), &joined));
  EXPECT_FALSE(joined);
  time.advanceBy(30);
  EXPECT_TRUE(joined);
}

}  // namespace
}  // namespace pelmora
