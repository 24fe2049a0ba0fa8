#include "SequenceCheckerLayout.h"
#include "server/http/SequenceChecker.h"

#include <gtest/gtest.h>

#include <thread>

namespace pelmora::testing {
namespace {

// What runs on the loop only is checked there: a call from another thread ends the process in the
// checking builds, whether the checker was bound or took the first thread that checked.
TEST(SequenceCheckerDeathTest, ACallOffItsThreadStopsTheProcess) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in the builds with assertions only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  server::SequenceChecker bound;
  bound.bind();
  bound.check("on its own thread");
  EXPECT_DEATH(std::thread([&] { bound.check("Session::write"); }).join(),
               "Session::write ran off its sequence's thread");

  server::SequenceChecker firstUse;
  std::thread([&] { firstUse.check("first use"); }).join();
  EXPECT_DEATH(firstUse.check("makeRoom"), "makeRoom ran off its sequence's thread");
#endif
}

// Code built with assertions and code built without may share a checker: it has one layout.
TEST(SequenceCheckerTest, HasOneLayoutWhateverNdebugSays) {
  EXPECT_EQ(checkerLayoutWithAssertions(), checkerLayoutWithoutAssertions());
}

}  // namespace
}  // namespace pelmora::testing
