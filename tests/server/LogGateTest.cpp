#include "server/storage/LogGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;

// A read inside a write passes the gate it is already inside while a cut holds the gate closed,
// and the cut sees both until they have ended.
TEST(LogGateTest, AThreadInsidePassesItsGateAgainWhileItIsClosed) {
  server::LogGate gate;
  {
    server::LogGate::Pass write(gate);
    EXPECT_FALSE(gate.closeAndDrain(0ms));
    server::LogGate::Pass read(gate);
    EXPECT_EQ(gate.inside(), 2u);
  }
  EXPECT_TRUE(gate.closeAndDrain(0ms));
  gate.open();
}

// Being inside one gate lets nothing through another that is closed for a cut of its own: a
// thread inside one database's gate that reads another waits there like anyone else.
TEST(LogGateTest, BeingInsideOneGateLetsNothingThroughAnother) {
  server::LogGate first;
  server::LogGate second;
  ASSERT_TRUE(second.closeAndDrain(0ms));
  std::atomic<bool> atTheDoor = false;
  std::atomic<bool> leave = false;
  std::thread reader([&] {
    server::LogGate::Pass inFirst(first);
    atTheDoor = true;
    server::LogGate::Pass inSecond(second);
    while (!leave) std::this_thread::yield();
  });
  while (!atTheDoor) std::this_thread::yield();
  // Were it let through, it would be inside until told to leave, and this drain could not end.
  EXPECT_TRUE(second.closeAndDrain(2s));
  EXPECT_EQ(first.inside(), 1u);
  leave = true;
  second.open();
  reader.join();
  EXPECT_EQ(first.inside(), 0u);
  EXPECT_EQ(second.inside(), 0u);
}

}  // namespace
}  // namespace pelmora::testing
