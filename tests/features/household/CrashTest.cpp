/*
 * Drives the crash unit built by CrashBuilder through its countdown with simulated seconds and
 * taps on the fake view. A fake dependency hands the builder a view factory whose last view
 * records every view model rendered, and a counting listener records each resolution. Each test
 * mounts the router in SetUp and unmounts it in TearDown. The parameterised cases script an answer
 * sequence, then check the last phase, the seconds left, the resolutions and the number of
 * renders.
 */
#include "features/household/crash/CrashBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/ShellFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Gives the builder the fake view factory, so the test can reach the view the unit creates.
class FakeCrashDependency final : public CrashDependency {
 public:
  explicit FakeCrashDependency(std::shared_ptr<FakeCrashViewFactory> views) : views_(std::move(views)) {}
  std::shared_ptr<CrashViewFactory> crashViewFactory() const override { return views_; }

 private:
  std::shared_ptr<FakeCrashViewFactory> views_;
};

// Counts each resolution the crash unit reports to its listener.
class CountingCrashListener final : public CrashListener {
 public:
  void didResolveCrash(CrashInteractable&) override { ++resolved; }
  int resolved = 0;
};

class CrashTest : public HouseholdTest {
 protected:
  void SetUp() override {
    // Builds the unit around the counting listener and mounts it, which gives the first render.
    router = CrashBuilder(std::make_shared<FakeCrashDependency>(views)).build(listener);
    mount(*router);
  }
  void TearDown() override { unmount(*router); }
  // The view the factory made last, whose renders all checks read.
  FakeCrashView& view() { return *views->last(); }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeCrashViewFactory> views = std::make_shared<FakeCrashViewFactory>(log);
  std::shared_ptr<CountingCrashListener> listener = std::make_shared<CountingCrashListener>();
  std::shared_ptr<CrashRouting> router;
};

// `ticks` seconds pass, then the user gives `answers` in order; afterwards another minute passes.
struct CountdownCase {
  const char* name;
  int ticks;
  std::vector<std::string> answers;
  // Phase of the last render.
  std::string phase;
  int secondsLeft;
  // Times the listener was told of a resolution.
  int resolved;
  // Every render counts, e.g. HelpWithTwelveLeft has 1 at activation, 18 ticks and 1 for the
  // change to alerted, making 20.
  std::size_t renders;
};

void PrintTo(const CountdownCase& c, std::ostream* out) { *out << c.name; }

class CrashCountdownTest : public CrashTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CrashCountdownTest, EndsInItsPhase) {
  const CountdownCase& c = GetParam();
  advanceSeconds(c.ticks);
  for (const std::string& answer : c.answers) {
    if (answer == "imOk") view().tapImOk();
    if (answer == "crashButOk") view().tapCrashButOk();
    if (answer == "needHelp") view().tapNeedHelp();
    if (answer == "imSafe") view().tapImSafe();
  }
  // The extra minute shows nothing more is rendered or resolved after the answers;
  // ImOkClosesWithoutRendering stays at 4 renders.
  advanceSeconds(60);

  const CrashViewModel& last = view().renders.last();
  EXPECT_EQ(last.phase, c.phase);
  EXPECT_EQ(last.countdownSeconds, c.secondsLeft);
  EXPECT_EQ(listener->resolved, c.resolved);
  EXPECT_EQ(view().renders.count(), c.renders);
  // Every render carries the same total, emergency number and two contacts, whatever its phase.
  for (const CrashViewModel& vm : view().renders.all()) {
    EXPECT_EQ(vm.totalSeconds, 30);
    EXPECT_EQ(vm.emergencyNumber, "911");
    EXPECT_EQ(vm.notifiedNames, (std::vector<std::string>{"Marta (Mom)", "Tomas (Dad)"}));
    EXPECT_EQ(vm.dials, (std::vector<CrashDial>{CrashDial("Marta (Mom)", "+15551234567"),
                                                CrashDial("Tomas (Dad)", "+15559876543")}));
  }
}

// Renders: 1 at activation, 1 per tick while detecting (30 ticks reach 0), 1 per phase change.
INSTANTIATE_TEST_SUITE_P(
    Answers, CrashCountdownTest,
    ::testing::Values(CountdownCase{"NoAnswerRunsOutAfterThirtySeconds", 0, {}, "alerted", 0, 0, 32},
                      CountdownCase{"HelpWithTwelveLeft", 18, {"needHelp"}, "alerted", 12, 0, 20},
                      CountdownCase{"HelpAtOnce", 0, {"needHelp"}, "alerted", 30, 0, 2},
                      CountdownCase{"CrashButOkWithTwentyFiveLeft", 5, {"crashButOk"}, "okay_notified", 25, 0, 7},
                      CountdownCase{"DoneAfterCrashButOk", 5, {"crashButOk", "imSafe"}, "okay_notified", 25, 1, 7},
                      CountdownCase{"ImOkClosesWithoutRendering", 3, {"imOk"}, "detecting", 27, 1, 4},
                      CountdownCase{"SafeAfterTheAlert", 31, {"imSafe"}, "alerted", 0, 1, 32},
                      CountdownCase{"HelpAfterTheAlertRendersItAgain", 30, {"needHelp"}, "alerted", 0, 0, 33}),
    CaseName());

TEST_F(CrashTest, TheDetectingRendersCountDownOneASecond) {
  advanceSeconds(30);
  std::vector<int> seconds;
  for (const CrashViewModel& vm : view().renders.all()) seconds.push_back(vm.countdownSeconds);
  // 31 detecting renders from 30 down to 0, plus one for alerted.
  ASSERT_EQ(seconds.size(), 32u);
  for (int i = 0; i <= 30; ++i) {
    EXPECT_EQ(seconds[static_cast<std::size_t>(i)], 30 - i);
    EXPECT_EQ(view().renders.all()[static_cast<std::size_t>(i)].phase, "detecting");
  }
  EXPECT_EQ(view().renders.last().phase, "alerted");
  EXPECT_EQ(time.now(), 30000);
}

TEST_F(CrashTest, ResigningStopsTheCountdown) {
  advanceSeconds(10);
  // After 10 ticks the unit has 11 renders showing 20 seconds left; once unmounted, the next
  // minute adds none.
  unmount(*router);
  advanceSeconds(60);
  EXPECT_EQ(view().renders.count(), 11u);
  EXPECT_EQ(view().renders.last().countdownSeconds, 20);
  EXPECT_EQ(listener->resolved, 0);
}

}  // namespace
}  // namespace pelmora::testing
