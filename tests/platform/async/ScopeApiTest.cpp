/*
 * Tests for Deferred and SupervisorScope, run under virtual time with an immediate main executor.
 * Small coroutines yield a value after a delay, fail after a delay, or throw their own
 * cancellation, and `describe` turns whatever awaiting a Deferred produces into a string, so one
 * test can compare every outcome at once. Each test releases suspended tasks by advancing virtual
 * time, and lets cancelled tasks unwind by running the main queue.
 */
#include "platform/async/Deferred.h"
#include "platform/async/Delay.h"
#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {
namespace {

Task<int> valueAfter(std::int64_t ms, int value) {
  co_await delay(ms);
  co_return value;
}

Task<int> failureAfter(std::int64_t ms) {
  co_await delay(ms);
  throw std::runtime_error("no value");
}

// The unreachable co_return is what makes this a coroutine, so the throw happens in the coroutine
// body; the test expects it to appear to awaiters as the cancellation "given up".
Task<int> ownCancellation() {
  throw CancellationError("given up");
  co_return 0;
}

Task<std::string> describe(Deferred<int> deferred) {
  try {
    int value = co_await deferred;
    co_return "value " + std::to_string(value);
  } catch (const CancellationError& e) {
    co_return "cancelled: " + e.message();
  } catch (const std::exception& e) {
    co_return std::string("failed: ") + e.what();
  }
}

TEST(Deferred, GivesEveryAwaiterTheValueTheFailureOrTheCancellation) {
  testing::VirtualTime time;
  SupervisorScope producers(MainExecutor::immediate());
  Deferred<int> value = producers.async(valueAfter(10, 4));
  Deferred<int> failure = producers.async(failureAfter(10));
  Deferred<int> cancelled = producers.async(valueAfter(10, 5));
  Deferred<int> ownCancel = producers.async(ownCancellation());
  // Cancelled before any time passes, so its valueAfter(10, 5) never delivers 5.
  cancelled.cancel("gone");

  SupervisorScope consumers(MainExecutor::immediate());
  std::vector<Deferred<std::string>> seen;
  // `value` appears twice to show that a second awaiter of the same Deferred gets the same 4.
  for (const auto& deferred : {value, failure, cancelled, ownCancel, value})
    seen.push_back(consumers.async(describe(deferred)));
  // Both delay(10) producers finish here, and the consumers waiting on them resume within the same
  // advance.
  time.advanceBy(10);
  std::vector<std::string> outcomes;
  for (const auto& deferred : seen) outcomes.push_back(deferred.getCompleted());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"value 4", "failed: no value", "cancelled: gone", "cancelled: given up",
                                                "value 4"}));
}

TEST(SupervisorScope, JoinWaitsForEveryTaskAndCancelAndJoinForTheirUnwinding) {
  testing::VirtualTime time;
  // Shared, so the waiter lambdas can hold the scope by value while they are suspended.
  auto work = std::make_shared<SupervisorScope>(MainExecutor::immediate());
  std::vector<std::string> log;
  work->launch(delay(10));
  work->launch(delay(20));
  SupervisorScope waiters(MainExecutor::immediate());
  waiters.launch([work, &log]() -> Task<void> {
    co_await work->join();
    log.push_back("joined");
  });
  time.advanceBy(10);
  // At 10 the delay(20) task is still running, so join has not returned.
  EXPECT_TRUE(log.empty());
  time.advanceBy(10);
  EXPECT_EQ(log, std::vector<std::string>{"joined"});

  // A task that needs a step to unwind: cancelAndJoin returns only after that step.
  Job slow = work->launch([&log]() -> Task<void> {
    try {
      co_await delay(1000);
    } catch (const CancellationError&) {
      log.push_back("unwinding");
      throw;
    }
  });
  // join by itself does not cancel the scope; only cancelAndJoin below does.
  EXPECT_FALSE(work->isCancelled());
  waiters.launch([work, &log]() -> Task<void> {
    co_await work->cancelAndJoin();
    log.push_back("cancelled and joined");
  });
  // The cancellation reaches delay(1000) without advancing time, and the unwinding step runs from
  // the main queue before cancelAndJoin returns.
  testing::mainQueue().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"joined", "unwinding", "cancelled and joined"}));
  EXPECT_EQ(slow.outcome(), JobOutcome::Cancelled);
}

TEST(SupervisorScope, LaunchKeepsACapturingLambdaAliveAcrossItsSuspensions) {
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  std::vector<std::string> log;
  {
    auto name = std::make_shared<std::string>("captured");
    // The lambda is passed uncalled with its argument 2, and `name` goes out of scope at the end
    // of this block, so only the captured copy keeps the string alive.
    scope.launch(
        [name, &log](int times) -> Task<void> {
          for (int i = 0; i < times; ++i) {
            co_await delay(5);
            log.push_back(*name + " " + std::to_string(i));
          }
        },
        2);
  }
  // Two iterations of delay(5) add up to the 10 advanced, giving one log entry for each iteration.
  time.advanceBy(10);
  EXPECT_EQ(log, (std::vector<std::string>{"captured 0", "captured 1"}));
}

}  // namespace
}  // namespace pelmora
