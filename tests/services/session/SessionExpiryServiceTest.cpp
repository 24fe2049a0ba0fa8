/*
 * Checks how expiry reports reach a collector launched on a scope with an immediate executor.
 * Reports made from another thread only arrive once the main queue is pumped, and reports made
 * while nobody collects are dropped; `received` counts deliveries.
 */
#include "services/session/SessionExpiryService.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace pelmora {
namespace {

using testing::mainQueue;
using testing::pumpUntil;

class SessionExpiryServiceTest : public ::testing::Test {
 protected:
  void startCollecting() {
    scope.launch(service.sessionExpiredEvents().collect([this](Unit) { ++received; }));
  }

  SessionExpiryService service;
  int received = 0;
  SupervisorScope scope{MainExecutor::immediate()};
};

TEST_F(SessionExpiryServiceTest, ASlowCollectorGetsFourOfFiveReportsFromAnotherThread) {
  startCollecting();
  // From another thread the collector can only resume through the main queue, which nothing
  // pumps until all five reports are in.
  std::thread reporter([this] {
    for (int i = 0; i < 5; ++i) service.reportExpired();
  });
  reporter.join();

  // Five reports made with nothing pumping yield exactly four deliveries.
  EXPECT_TRUE(pumpUntil([this] { return received == 4; }));
  // A final drain shows that no fifth delivery is still waiting.
  mainQueue().runPending();
  EXPECT_EQ(received, 4);
}

TEST_F(SessionExpiryServiceTest, ReportsWhileNobodyCollectsAreNotReplayed) {
  service.reportExpired();
  service.reportExpired();
  startCollecting();
  // The two earlier reports are not held back for a collector that starts later.
  mainQueue().runPending();
  EXPECT_EQ(received, 0);

  service.reportExpired();
  EXPECT_TRUE(pumpUntil([this] { return received == 1; }));
}

}  // namespace
}  // namespace pelmora
