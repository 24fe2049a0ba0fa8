/*
 * Checks Attempt, which holds either a task's result or the exception it failed with. attempt()
 * wraps a Task, and running it with runMain yields an Attempt. The tests cover which exceptions it
 * catches, that a CancellationError always passes through, and the debug-build rule that a failure
 * must be read, consumed or explicitly ignored before its Attempt is destroyed. Asking succeeded()
 * does not meet that rule, while moving an Attempt passes the duty on.
 */
#include "platform/async/Attempt.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {
namespace {

Task<int> answer(int value) { co_return value; }

// The co_return makes this a coroutine, so the throw is stored in the task instead of escaping
// from the call.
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

// Rethrows the exception to read what(); anything not derived from std::exception gets a fixed
// text.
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
  // valueOr on a failure returns the fallback.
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
  Attempt<void> standard = testing::runMain(attempt<std::exception>(failingVoid()));
  EXPECT_EQ(message(standard.failure()), "refused");
  // With a type given, an exception that doesn't match it, such as an int, is rethrown out of
  // runMain.
  EXPECT_THROW(testing::runMain(attempt<std::exception>(throwingNumber())), int);

  // A cancellation is never kept, whatever is caught.
  EXPECT_THROW(testing::runMain(attempt(cancelled())), CancellationError);
  EXPECT_THROW(testing::runMain(attempt<std::exception>(cancelled())), CancellationError);
}

TEST(Attempt, AnUncheckedOrFailedValueStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds";
#else
  // The threadsafe style runs each death test in a fresh process of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Attempt<int> unchecked = Attempt<int>::success(1);
  EXPECT_DEATH((void)unchecked.value(), "before asking whether it succeeded");
  Attempt<int> failed = Attempt<int>::failed(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_FALSE(failed.succeeded());
  EXPECT_DEATH((void)failed.value(), "value of a failed attempt");
  // Clears the failure, so this test doesn't die at the end of its scope.
  std::move(failed).ignoreFailure();
#endif
}

// Reading a failure or dropping it on purpose clears it; moving hands the duty on; a failure nobody
// read stops a checking build, in both forms, even when someone asked whether it succeeded.
TEST(Attempt, AFailureDestroyedUnreadStopsACheckingBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked where assertions are on";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto refused = [] { return std::make_exception_ptr(std::runtime_error("no")); };
  EXPECT_DEATH({ Attempt<int> dropped = Attempt<int>::failed(refused()); }, "failure is destroyed unread");
  EXPECT_DEATH({ Attempt<void> dropped = Attempt<void>::failed(refused()); }, "failure is destroyed unread");
  // The Attempt returned by runMain is discarded at once, still unread.
  EXPECT_DEATH((void)testing::runMain(attempt(failingVoid())), "failure is destroyed unread");
  // Assigning over an unread failure destroys it.
  EXPECT_DEATH(
      {
        Attempt<int> first = Attempt<int>::failed(refused());
        first = Attempt<int>::success(1);
        EXPECT_TRUE(first.succeeded());
      },
      "failure is destroyed unread");
  // A failure with a null exception is still a failure and still has to be read.
  EXPECT_DEATH({ Attempt<void> dropped = Attempt<void>::failed(nullptr); }, "failure is destroyed unread");
  EXPECT_DEATH(
      {
        Attempt<int> asked = Attempt<int>::failed(refused());
        EXPECT_FALSE(asked.succeeded());
      },
      "failure is destroyed unread");
  EXPECT_DEATH(
      {
        Attempt<void> asked = Attempt<void>::failed(refused());
        EXPECT_FALSE(asked.succeeded());
      },
      "failure is destroyed unread");

  // Each reader takes the Attempt by value, so surviving every call shows that each form of
  // reading, including one after a move, clears the failure.
  std::vector<std::function<void(Attempt<int>)> > reads = {
      [](Attempt<int> a) { (void)a.failure(); },
      [](Attempt<int> a) { (void)std::move(a).valueOr(0); },
      [](Attempt<int> a) { (void)std::move(a).toOptional(); },
      [](Attempt<int> a) { std::move(a).ignoreFailure(); },
      [](Attempt<int> a) {
        Attempt<int> moved = std::move(a);
        std::move(moved).ignoreFailure();
      },
  };
  for (const auto& read : reads) read(Attempt<int>::failed(refused()));
  std::vector<std::function<void(Attempt<void>)> > voidReads = {
      [](Attempt<void> a) { (void)a.failure(); },
      [](Attempt<void> a) { std::move(a).ignoreFailure(); },
  };
  for (const auto& read : voidReads) read(Attempt<void>::failed(refused()));
  // A success needs no reading.
  { Attempt<int> unread = Attempt<int>::success(1); }
  { Attempt<void> unread = Attempt<void>::success(); }
#endif
}

TEST(Attempt, AFailureWithoutACauseIsAFailureInBothForms) {
  // failure() below reads both, so neither ends unread.
  Attempt<int> value = Attempt<int>::failed(nullptr);
  Attempt<void> nothing = Attempt<void>::failed(nullptr);
  EXPECT_FALSE(value.succeeded());
  EXPECT_FALSE(nothing.succeeded());
  EXPECT_EQ(value.failure(), nullptr);
  EXPECT_EQ(nothing.failure(), nullptr);
}

}  // namespace
}  // namespace pelmora
