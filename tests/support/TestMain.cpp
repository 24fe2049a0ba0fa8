#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

// The test thread is the main thread; its queue runs only when a test pumps it, and whatever a
// test leaves queued is drained before the next one so no task frame outlives its test.
namespace {
class DrainMainQueue final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { pelmora::testing::mainQueue().runPending(); }
};
}  // namespace

int main(int argc, char** argv) {
  pelmora::MainExecutor::install(&pelmora::testing::mainQueue());
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainMainQueue);
  return RUN_ALL_TESTS();
}
