/*
 * Checks MockCrashDetectionService's crash stream. A collector launched in a SupervisorScope on
 * the immediate executor receives events from simulateCrash once mainQueue().runPending() runs.
 * Ids count from 1 for each service instance, and a crash with no collector still uses up its id.
 */
#include "services/demo/MockCrashDetectionService.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace pelmora {
namespace {

using testing::mainQueue;

class CrashDetectionServiceTest : public ::testing::Test {
 protected:
  // Appends each delivered event to received for the checks that follow.
  void startCollecting() {
    scope.launch(service.crashEvents().collect([this](CrashEvent event) { received.push_back(event); }));
  }

  MockCrashDetectionService service;
  std::vector<CrashEvent> received;
  SupervisorScope scope{MainExecutor::immediate()};
};

TEST_F(CrashDetectionServiceTest, CountsFromOneInOrderAndUsesUpTheIdsOfLostEvents) {
  service.simulateCrash();  // nobody collects: lost, but id 1 is gone
  startCollecting();
  service.simulateCrash();
  service.simulateCrash();
  service.simulateCrash();
  // Delivery waits on the main queue; without this, received would stay empty.
  mainQueue().runPending();

  EXPECT_EQ(received, (std::vector<CrashEvent>{CrashEvent(2), CrashEvent(3), CrashEvent(4)}));

  // A second instance starts again at 1, so the counter belongs to each service, not to the
  // process.
  MockCrashDetectionService another;
  std::vector<CrashEvent> fromAnother;
  SupervisorScope anotherScope(MainExecutor::immediate());
  anotherScope.launch(
      another.crashEvents().collect([&fromAnother](CrashEvent event) { fromAnother.push_back(event); }));
  another.simulateCrash();
  mainQueue().runPending();
  EXPECT_EQ(fromAnother, std::vector<CrashEvent>{CrashEvent(1)});
}

TEST(CrashEventTest, EqualityAndTextFollowTheId) {
  EXPECT_EQ(CrashEvent(7), CrashEvent(7));
  EXPECT_NE(CrashEvent(7), CrashEvent(8));
  std::ostringstream text;
  text << CrashEvent(-42);
  // The text form prints the id as given, negative included.
  EXPECT_EQ(text.str(), "CrashEvent(id=-42)");
}

}  // namespace
}  // namespace pelmora
