/*
 * Tests the Interactor lifecycle. Repeated activate or deactivate calls run the didBecomeActive
 * and willResignActive hooks only once. activeScope exists only between those hooks and is new for
 * each activation. Its tasks are cancelled after the resign hook runs but before isActiveStream
 * reports false. RecordingInteractor writes each hook's name into the shared log, and watch
 * collects the stream's values into seen. The last test releases an active unit, owned through a
 * Router or directly, and checks that it is freed and that its waiting task ends cancelled with
 * its canceller run.
 */
#include "platform/async/Delay.h"
#include "platform/async/Suspend.h"
#include "ribs/ActiveHelpers.h"
#include "ribs/Errors.h"
#include "tests/ribs/RibsFixtures.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

using testing::makeUnit;
using testing::RecordingInteractor;

class InteractorTest : public ::testing::Test {
 protected:
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<RecordingInteractor> interactor = std::make_shared<RecordingInteractor>("i", log);
  // Collection runs at once: right after watch, seen already holds the current false.
  SupervisorScope observers{MainExecutor::immediate()};
  std::vector<bool> seen;

  void watch() {
    observers.launch(interactor->isActiveStream().collect([this](bool v) { seen.push_back(v); }));
  }
};

TEST_F(InteractorTest, LifecycleRunsTheHooksOnceWithTheScopeValidInBoth) {
  watch();
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_FALSE(interactor->isActive());

  interactor->activate();
  SupervisorScope* first = &interactor->activeScope();
  interactor->activate();  // changes nothing
  EXPECT_EQ(&interactor->activeScope(), first);
  // The hook ran with the same scope that activeScope returns afterwards.
  EXPECT_EQ(interactor->scopeInDidBecomeActive, first);

  interactor->deactivate();
  interactor->deactivate();  // changes nothing
  EXPECT_EQ(interactor->scopeInWillResignActive, first);
  EXPECT_EQ(*log, (std::vector<std::string>{"i.didBecomeActive", "i.willResignActive"}));
  // The repeated calls add no stream values, so there are three entries rather than five.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(InteractorTest, ActiveScopeOutsideTheActivePeriodIsAStateError) {
  auto expectStateError = [&] {
    try {
      interactor->activeScope();
      FAIL() << "no error";
    } catch (const IllegalStateError& e) {
      EXPECT_STREQ(e.what(), "activeScope is only available between didBecomeActive() and willResignActive()");
    }
  };
  expectStateError();
  // Under virtual time delay(10) never completes, so the job is still pending when deactivate
  // cancels it.
  testing::VirtualTime time;
  interactor->activate();
  Job earlier = interactor->activeScope().launch(delay(10));
  interactor->deactivate();
  expectStateError();
  interactor->activate();
  // A fresh scope per activation, so work of an earlier period never runs in a later one.
  EXPECT_FALSE(interactor->activeScope().isCancelled());
  EXPECT_EQ(earlier.outcome(), JobOutcome::Cancelled);
}

TEST_F(InteractorTest, TasksAreCancelledAfterWillResignActiveAndBeforeTheStateTurnsFalse) {
  testing::VirtualTime time;
  interactor->activate();
  Job job = interactor->activeScope().launch(delay(1000));
  std::vector<std::string> order;
  // If the hook sees the job still running, cancellation comes after willResignActive.
  interactor->onResignActive = [&] { order.push_back(job.isCancelled() ? "hook:cancelled" : "hook:running"); };
  observers.launch(interactor->isActiveStream().collect([&](bool active) {
    if (!active) order.push_back(job.isCompleted() ? "false:task ended" : "false:task running");
  }));
  interactor->deactivate();
  EXPECT_EQ(order, (std::vector<std::string>{"hook:running", "false:task ended"}));
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
}

TEST_F(InteractorTest, ATaskResumedByDeactivationStillFindsTheScope) {
  interactor->activate();
  std::string seen;
  // The coroutine waits on a canceller that does nothing. Deactivation resumes it with
  // CancellationError, and inside the catch, activeScope must still return the now cancelled scope
  // instead of throwing the state error.
  interactor->activeScope().launch([self = interactor.get(), &seen]() -> Task<void> {
    try {
      auto wait = suspendUntil<Unit>([](std::shared_ptr<Completion<Unit>>) -> Canceller<Unit> { return {}; });
      co_await std::move(wait);
    } catch (const CancellationError&) {
      seen = self->activeScope().isCancelled() ? "cancelled scope" : "running scope";
    }
  });
  interactor->deactivate();
  EXPECT_EQ(seen, "cancelled scope");
}

// A unit whose task waits for a request that is never answered, and renders the answer.
class RequestingInteractor final : public Interactor {
 public:
  explicit RequestingInteractor(std::shared_ptr<std::vector<std::string>> renders) : renders_(std::move(renders)) {}

  // Public so the test can hold the pending completion and the job after dropping the interactor.
  std::shared_ptr<Completion<std::string>> request;
  Job task;

 protected:
  // The task starts in the hook, so it exists whether mount or activate made the unit active.
  void didBecomeActive() override { task = activeScope().launch(load()); }

 private:
  Task<void> load() {
    auto answer = suspendUntil<std::string>(
        [this](std::shared_ptr<Completion<std::string>> completion) -> Canceller<std::string> {
          request = completion;
          // Cancelled while the interactor goes away: the canceller touches only what outlives it.
          return [renders = renders_] { renders->push_back("request cancelled"); };
        });
    std::string text = co_await std::move(answer);
    renders_->push_back("render " + text);
  }

  std::shared_ptr<std::vector<std::string>> renders_;
};

TEST(UnitLifetime, AnActiveUnitDroppedByItsOwnersIsFreedAndItsWaitingTaskEndsCancelled) {
  // Both ways of owning an active unit must free it the same way.
  for (bool withRouter : {true, false}) {
    auto renders = std::make_shared<std::vector<std::string>>();
    auto interactor = std::make_shared<RequestingInteractor>(renders);
    std::weak_ptr<RequestingInteractor> weak = interactor;
    std::shared_ptr<Router<RequestingInteractor>> router;
    if (withRouter) {
      router = std::make_shared<Router<RequestingInteractor>>(interactor);
      mount(*router);
    } else {
      interactor->activate();
    }
    Job task = interactor->task;
    std::shared_ptr<Completion<std::string>> request = interactor->request;
    ASSERT_TRUE(request);

    // The router still holds the interactor here, so only router.reset drops its last owner.
    interactor.reset();
    router.reset();
    EXPECT_TRUE(weak.expired()) << (withRouter ? "router dropped" : "interactor dropped");
    EXPECT_EQ(task.outcome(), JobOutcome::Cancelled);
    // A late answer finds nobody to render it.
    EXPECT_FALSE(request->resolve("late"));
    // Runs anything queued, so only the canceller's entry can be in renders, never a render.
    testing::mainQueue().runPending();
    EXPECT_EQ(*renders, std::vector<std::string>{"request cancelled"});
  }
}

}  // namespace
}  // namespace pelmora
