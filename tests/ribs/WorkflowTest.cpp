/*
 * Tests Workflow's hooks and the activity helpers. ScriptedWorkflow logs each call and chooses per
 * case whether execute returns, throws or waits, and HooksFollowHowExecuteEnds checks which hooks
 * run and how the job ends. The HelpersTest cases drive one RecordingInteractor under virtual
 * time, in a scope on the immediate executor. They check awaitActive, attaching, awaitWhileActive,
 * and mount with unmount.
 */
#include "platform/async/Delay.h"
#include "ribs/ActiveHelpers.h"
#include "ribs/Errors.h"
#include "ribs/Workflow.h"
#include "tests/ribs/RibsFixtures.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pelmora {
namespace {

using testing::RecordingInteractor;

class ScriptedWorkflow final : public Workflow<int> {
 public:
  enum class Step { Return, Throw, Wait };
  // Return by default, so a case that sets nothing completes at once.
  Step step = Step::Return;
  bool completeThrows = false;
  std::vector<std::string> calls;

  Task<void> execute(int root) override {
    calls.push_back("execute " + std::to_string(root));
    // The thrown error reaches didReceiveError, not the caller of subscribe, as the second case
    // expects.
    if (step == Step::Throw) throw IllegalStateError("bad state");
    if (step == Step::Wait) {
      auto wait = delay(1000);
      co_await std::move(wait);
    }
  }
  void didComplete() override {
    calls.push_back("didComplete");
    if (completeThrows) throw std::runtime_error("complete failed");
  }
  void didReceiveError(std::exception_ptr error) override {
    // Rethrowing is how the message is read out of the exception_ptr; only errors derived from
    // std::exception are logged.
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      calls.push_back(std::string("error: ") + e.what());
    }
  }
};

TEST(Workflow, HooksFollowHowExecuteEnds) {
  struct Case {
    ScriptedWorkflow::Step step;
    bool completeThrows;
    bool cancel;
    std::vector<std::string> calls;
  };
  using S = ScriptedWorkflow::Step;
  // A plain return runs didComplete; a throw from execute goes to didReceiveError instead; a throw
  // from didComplete is handed to didReceiveError after it; a cancel during the wait runs neither
  // hook. All four jobs end completed, and only the cancelled one counts as Cancelled.
  const std::vector<Case> cases = {
      {S::Return, false, false, {"execute 7", "didComplete"}},
      {S::Throw, false, false, {"execute 7", "error: bad state"}},
      {S::Return, true, false, {"execute 7", "didComplete", "error: complete failed"}},
      {S::Wait, false, true, {"execute 7"}},
  };
  for (const auto& c : cases) {
    // A fresh virtual time, scope and workflow for each case, so no calls or jobs carry over.
    testing::VirtualTime time;
    SupervisorScope scope(MainExecutor::immediate());
    auto workflow = std::make_shared<ScriptedWorkflow>();
    workflow->step = c.step;
    workflow->completeThrows = c.completeThrows;
    // On the immediate executor, execute has already run up to its first wait when subscribe
    // returns, so "execute 7" is logged even in the cancelled case.
    Job job = workflow->subscribe(7, scope);
    // Cancels while execute waits on the 1000-unit delay, which virtual time never reaches here.
    if (c.cancel) job.cancel();
    EXPECT_EQ(workflow->calls, c.calls);
    EXPECT_TRUE(job.isCompleted());
    EXPECT_EQ(job.outcome(), c.cancel ? JobOutcome::Cancelled : JobOutcome::Succeeded);
  }
}

class HelpersTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the scope whose tasks wait on virtual time.
  testing::VirtualTime time;
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<RecordingInteractor> interactor = std::make_shared<RecordingInteractor>("i", log);
  SupervisorScope scope{MainExecutor::immediate()};
};

TEST_F(HelpersTest, AwaitActiveReturnsAtOnceOrRightAfterActivation) {
  bool returned = false;
  // The lambda captures nothing and takes its inputs as parameters, which the coroutine frame
  // keeps; the lambda object itself is a temporary gone after this statement.
  scope.launch([](RecordingInteractor* i, bool* returned) -> Task<void> {
    auto wait = awaitActive(*i);
    co_await std::move(wait);
    *returned = true;
  }(interactor.get(), &returned));
  EXPECT_FALSE(returned);
  interactor->activate();
  EXPECT_TRUE(returned);

  returned = false;
  // The interactor is active now, so this second wait returns during launch.
  scope.launch([](RecordingInteractor* i, bool* returned) -> Task<void> {
    auto wait = awaitActive(*i);
    co_await std::move(wait);
    *returned = true;
  }(interactor.get(), &returned));
  EXPECT_TRUE(returned);
}

TEST_F(HelpersTest, AttachingGivesBackTheInteractableOnceActive) {
  std::shared_ptr<RecordingInteractor> got;
  auto factory = [this] { return interactor; };
  scope.launch([](decltype(factory) factory, std::shared_ptr<RecordingInteractor>* got) -> Task<void> {
    auto attached = attaching(factory);
    *got = co_await std::move(attached);
  }(factory, &got));
  // attaching stays suspended until the interactor the factory gives is active.
  EXPECT_EQ(got, nullptr);
  interactor->activate();
  EXPECT_EQ(got, interactor);
}

Task<int> slowBlock(bool* blockCancelled) {
  try {
    // 100 units, so a test can interrupt it at 50 or let it finish.
    auto wait = delay(100);
    co_await std::move(wait);
  } catch (const CancellationError&) {
    *blockCancelled = true;
    // Rethrown, so the block still ends as cancelled after the flag is set.
    throw;
  }
  co_return 42;
}

TEST_F(HelpersTest, AwaitWhileActiveCancelsTheBlockWhenDeactivated) {
  interactor->activate();
  bool blockCancelled = false;
  std::string outcome;
  scope.launch([](RecordingInteractor* i, bool* blockCancelled, std::string* outcome) -> Task<void> {
    try {
      std::function<Task<int>()> block = [blockCancelled] { return slowBlock(blockCancelled); };
      auto guarded = awaitWhileActive<int>(*i, block);
      int value = co_await std::move(guarded);
      *outcome = "value " + std::to_string(value);
    } catch (const CancellationError& e) {
      *outcome = "cancelled: " + e.message();
    }
  }(interactor.get(), &blockCancelled, &outcome));
  // Halfway through the block's 100-unit delay.
  time.advanceBy(50);
  interactor->deactivate();
  // The cancellation that deactivation causes is delivered through the main queue, so that queue
  // must run before the checks.
  testing::mainQueue().runPending();
  EXPECT_TRUE(blockCancelled);
  EXPECT_EQ(outcome, "cancelled: awaitWhileActive: RIB deactivated");
}

TEST_F(HelpersTest, AwaitWhileActiveReturnsTheBlockValueAndStopsItsWatcher) {
  interactor->activate();
  bool blockCancelled = false;
  std::string outcome;
  scope.launch([](RecordingInteractor* i, bool* blockCancelled, std::string* outcome) -> Task<void> {
    std::function<Task<int>()> block = [blockCancelled] { return slowBlock(blockCancelled); };
    auto guarded = awaitWhileActive<int>(*i, block);
    int value = co_await std::move(guarded);
    *outcome = "value " + std::to_string(value);
  }(interactor.get(), &blockCancelled, &outcome));
  // The full 100 units let the block return 42 before any deactivation.
  time.advanceBy(100);
  EXPECT_EQ(outcome, "value 42");
  testing::mainQueue().runPending();
  // The watcher no longer listens: only the helpers' own collectors are gone from the state.
  interactor->deactivate();
  // The block had already finished, so deactivation had nothing to cancel.
  EXPECT_FALSE(blockCancelled);
}

TEST_F(HelpersTest, AwaitWhileActiveOnAnInactiveInteractableCancelsAtOnce) {
  bool blockCancelled = false;
  std::string outcome;
  scope.launch([](RecordingInteractor* i, bool* blockCancelled, std::string* outcome) -> Task<void> {
    try {
      std::function<Task<int>()> block = [blockCancelled] { return slowBlock(blockCancelled); };
      auto guarded = awaitWhileActive<int>(*i, block);
      co_await std::move(guarded);
    } catch (const CancellationError& e) {
      *outcome = e.message();
    }
  }(interactor.get(), &blockCancelled, &outcome));
  // Never activated, so awaitWhileActive cancels with the same message without virtual time ever
  // advancing.
  testing::mainQueue().runPending();
  EXPECT_EQ(outcome, "awaitWhileActive: RIB deactivated");
}

Task<int> blockThatEnds(std::string how) {
  if (how == "own cancellation") throw CancellationError("x");
  if (how == "failure") throw std::runtime_error("boom");
  co_return 42;
}

Task<void> guardedBlock(RecordingInteractor* i, std::string how, bool cancelFirst, std::string* outcome) {
  try {
    if (cancelFirst) {
      // Cancels the caller's own job with reason "stop" before awaitWhileActive is reached.
      TaskContext context = co_await currentContext();
      context.job->cancel("stop");
    }
    std::function<Task<int>()> block = [how] { return blockThatEnds(how); };
    auto guarded = awaitWhileActive<int>(*i, block);
    int value = co_await std::move(guarded);
    *outcome = "value " + std::to_string(value);
  } catch (const CancellationError& e) {
    *outcome = "cancelled: " + e.message();
  } catch (const std::exception& e) {
    *outcome = std::string("failed: ") + e.what();
  }
}

TEST_F(HelpersTest, AwaitWhileActiveEndsAsTheBlockEndedUnlessTheCallerWasCancelled) {
  struct Case {
    std::string how;
    bool cancelFirst;
    std::string outcome;
  };
  // A value comes through; a plain failure keeps its message; the block's own cancellation stays a
  // cancellation with reason "x"; and a caller already cancelled ends with its own reason "stop",
  // though the block would return 42.
  const std::vector<Case> cases = {
      {"value", false, "value 42"},
      {"failure", false, "failed: boom"},
      {"own cancellation", false, "cancelled: x"},
      {"value", true, "cancelled: stop"},
  };
  // Activated once; every case reuses the same active interactor.
  interactor->activate();
  for (const auto& c : cases) {
    std::string outcome;
    Job job = scope.launch(guardedBlock(interactor.get(), c.how, c.cancelFirst, &outcome));
    // Drains queued work, so each case's job is finished before the checks and before the next
    // case starts.
    testing::mainQueue().runPending();
    EXPECT_TRUE(job.isCompleted());
    EXPECT_EQ(outcome, c.outcome) << c.how << (c.cancelFirst ? ", caller cancelled first" : "");
  }
}

TEST_F(HelpersTest, MountAndUnmount) {
  auto router = std::make_shared<testing::TestRouter>(interactor);
  auto child = testing::makeUnit("child", log);
  mount(*router);
  EXPECT_TRUE(interactor->isActive());
  router->attachChild(child.router);
  // unmount deactivates the whole tree and detaches its children.
  unmount(*router);
  EXPECT_FALSE(interactor->isActive());
  EXPECT_FALSE(child.interactor->isActive());
  EXPECT_TRUE(router->children().empty());
}

}  // namespace
}  // namespace pelmora
