#include "platform/async/Delay.h"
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
  EXPECT_EQ(interactor->scopeInDidBecomeActive, first);

  interactor->deactivate();
  interactor->deactivate();  // changes nothing
  EXPECT_EQ(interactor->scopeInWillResignActive, first);
  EXPECT_EQ(*log, (std::vector<std::string>{"i.didBecomeActive", "i.willResignActive"}));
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
  interactor->onResignActive = [&] { order.push_back(job.isCancelled() ? "hook:cancelled" : "hook:running"); };
  observers.launch(interactor->isActiveStream().collect([&](bool active) {
    if (!active) order.push_back(job.isCompleted() ? "false:task ended" : "false:task running");
  }));
  interactor->deactivate();
  EXPECT_EQ(order, (std::vector<std::string>{"hook:running", "false:task ended"}));
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
}

TEST_F(InteractorTest, ARunningTaskKeepsItsInteractorAlive) {
  testing::VirtualTime time;
  std::weak_ptr<RecordingInteractor> weak = interactor;
  interactor->activate();
  interactor->activeScope().launch(delay(10));
  interactor.reset();
  EXPECT_FALSE(weak.expired());
  time.advanceBy(10);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace pelmora
