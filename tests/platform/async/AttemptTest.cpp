#include "platform/async/Attempt.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace pelmora {
namespace {

Task<int> answer(int value) { co_return value; }

Task<int> failing() {
  throw std::runtime_error("refused");
  co_return 0;
}

Task<void> done() { co_return; }

Task<void> failingVoid() {
  throw std::runtime_error("refused");
  co_return;
}

Task<void> throwingNumber() {
  throw 42;
  co_return;
}

Task<void> cancelled() {
  throw CancellationError("gone");
  co_return;
}

std::string message(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "not a std::exception";
  }
}

TEST(Attempt, KeepsTheValueOrTheFailure) {
  Attempt<int> value = testing::runMain(attempt(answer(7)));
  ASSERT_TRUE(value.succeeded());
  EXPECT_EQ(value.value(), 7);
  EXPECT_EQ(value.failure(), nullptr);

  Attempt<int> failure = testing::runMain(attempt(failing()));
  ASSERT_FALSE(failure.succeeded());
  EXPECT_EQ(message(failure.failure()), "refused");
  EXPECT_EQ(std::move(failure).valueOr(-1), -1);

  EXPECT_TRUE(testing::runMain(attempt(done())).succeeded());
  Attempt<void> voidFailure = testing::runMain(attempt(failingVoid()));
  ASSERT_FALSE(voidFailure.succeeded());
  EXPECT_EQ(message(voidFailure.failure()), "refused");
}

TEST(Attempt, CatchesEverythingButACancellationUnlessToldOtherwise) {
  Attempt<void> caught = testing::runMain(attempt(throwingNumber()));
  EXPECT_EQ(message(caught.failure()), "not a std::exception");

  // Told to catch standard exceptions only, it lets another failure pass as a catch clause would.
  EXPECT_FALSE(testing::runMain(attempt<std::exception>(failingVoid())).succeeded());
  EXPECT_THROW(testing::runMain(attempt<std::exception>(throwingNumber())), int);

  // A cancellation is never kept, whatever is caught.
  EXPECT_THROW(testing::runMain(attempt(cancelled())), CancellationError);
  EXPECT_THROW(testing::runMain(attempt<std::exception>(cancelled())), CancellationError);
}

TEST(Attempt, AnUncheckedOrFailedValueStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Attempt<int> unchecked = Attempt<int>::success(1);
  EXPECT_DEATH((void)unchecked.value(), "before asking whether it succeeded");
  Attempt<int> failed = Attempt<int>::failed(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_FALSE(failed.succeeded());
  EXPECT_DEATH((void)failed.value(), "value of a failed attempt");
#endif
}

}  // namespace
}  // namespace pelmora
