/*
 * Tests the details page's builder, interactor and presenter through fake views and a fake
 * dependency, along with two text helpers the page uses. The fake dependency is also its own view
 * factory, so the page always gets the one FakeDetailsView the test inspects; each tab gets a
 * FakeTabView from a tab factory whose reads are counted. attach builds the page with a LineLog as
 * its insights output and mounts it, and TearDown detaches it and waits until the insights task's
 * last line ends in ")". The insights tests advance the fixture's virtual time by one 250 ms step
 * only once a single timer waits, then compare the exact lines logged.
 */
#include "features/planner/details/DetailsBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/support/NamedCase.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Records every tab model it is asked to render, so a test can take them in order.
class FakeTabView final : public WeakDelegateView<DetailTabView, DetailTabViewDelegate> {
 public:
  void renderTab(const DetailTabViewModel& viewModel) override { renders.record(viewModel); }
  Renders<DetailTabViewModel> renders;
};

struct AddedTab {
  std::string key;
  std::string title;
  std::shared_ptr<FakeTabView> view;
};

class FakeDetailsView final : public WeakDelegateView<DetailsView, DetailsViewDelegate> {
 public:
  void renderDetails(const DetailsViewModel& viewModel) override { renders.record(viewModel); }
  void addTab(const std::string& key, const std::string& title,
              std::shared_ptr<DetailTabViewControllable> tab) override {
    // The downcast returns the fake made by FakeTabViewFactory; a tab view of any other type would
    // be stored with a null view.
    tabs.push_back({key, title, std::dynamic_pointer_cast<FakeTabView>(tab)});
  }
  Renders<DetailsViewModel> renders;
  std::vector<AddedTab> tabs;
};

struct FakeTabViewFactory final : DetailTabViewFactory {
  std::shared_ptr<DetailTabView> create() override { return std::make_shared<FakeTabView>(); }
};

// Acts as both the page's dependency and its view factory, so create hands the page the same fake
// view that view() in the fixture returns.
struct FakeDetailsDependency final : DetailsDependency,
                                     DetailsViewFactory,
                                     std::enable_shared_from_this<FakeDetailsDependency> {
  std::shared_ptr<DetailsViewFactory> detailsViewFactory() const override {
    // shared_from_this requires the object to be owned by a shared_ptr, which the fixture's
    // make_shared provides; the cast only removes the const this accessor adds.
    return std::const_pointer_cast<FakeDetailsDependency>(shared_from_this());
  }
  std::shared_ptr<DetailsView> create() override { return view; }
  std::shared_ptr<DetailTabViewFactory> detailTabViewFactory() override {
    // Counted so a test can check that the page asks for the tab factory once for both tabs.
    ++tabFactoryReads;
    return tabFactory;
  }
  std::shared_ptr<FakeDetailsView> view = std::make_shared<FakeDetailsView>();
  std::shared_ptr<FakeTabViewFactory> tabFactory = std::make_shared<FakeTabViewFactory>();
  int tabFactoryReads = 0;
};

struct RecordingDetailsListener final : DetailsListener {
  // The pointers are kept only to compare with the router's interactable.
  void didCompleteDetails(std::shared_ptr<DetailsInteractable> child) override { completed.push_back(child.get()); }
  std::vector<DetailsInteractable*> completed;
};

// Lines written from the main thread and the background pool.
class LineLog {
 public:
  // The returned function captures this, so the log must outlive every call; the fixture keeps it
  // in a shared_ptr for the test's length. Each append takes the mutex because the pool writes
  // lines too.
  InsightsOutput output() {
    return [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    };
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so a caller can read it while the pool keeps appending.
    return lines_;
  }
  std::size_t size() const { return lines().size(); }
  // An empty log gives false. For example, a last line "[Details a1] insights: cancelled (RIB
  // detached)" ends with ")", and so does a completed line.
  bool endsWith(const std::string& suffix) const {
    auto all = lines();
    return !all.empty() && all.back().size() >= suffix.size() &&
           all.back().compare(all.back().size() - suffix.size(), suffix.size(), suffix) == 0;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Waits for a state that the background pool reaches, running main-thread work meanwhile: the
// pool's steps post nothing to the main queue, so the queue alone cannot wake the wait.
bool reaches(const std::function<bool()>& done) {
  // Runs pending main-queue work on each poll and gives up after ten seconds, returning false so
  // an ASSERT reports the hang instead of blocking the test.
  return testing::Poll(std::chrono::seconds(10)).each([] { mainQueue().runPending(); }).until(done);
}

class DetailsTest : public PlannerTest {
 protected:
  // Mounting activates the page; the first test shows that activation renders, adds both tabs and
  // logs the insights "started" line.
  void attach(const Item& item) {
    router = DetailsBuilder(dependency, log->output()).build(listener, item);
    mount(*router);
  }
  // Detaches the page and waits for the insights task to come to its end.
  void detach() {
    // Lets detach run twice: a test that detaches by itself leaves router null, so TearDown does
    // nothing.
    if (!router) return;
    unmount(*router);
    router.reset();
    // Both the completed line and the cancelled line end in ")", while the started and step lines
    // do not, so this waits for whichever end the task reached.
    ASSERT_TRUE(reaches([&] { return log->endsWith(")"); })) << "the insights task did not end";
  }
  void TearDown() override { detach(); }

  // Lets the given number of 250 ms steps pass, each once the task waits for it.
  void passSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
      // One pending timer means the task waits on its next step; advancing earlier could fire
      // nothing and throw the step count off.
      ASSERT_TRUE(reaches([&] { return time.service().pendingCount() == 1; })) << "no step waits at " << i;
      // For example, 40 steps move the clock by 40 × 250 = 10000 ms, which the forty-step test
      // checks with time.now().
      time.advanceBy(DetailsInteractor::kInsightStepMs);
    }
  }
  FakeDetailsView& view() { return *dependency->view; }

  std::shared_ptr<FakeDetailsDependency> dependency = std::make_shared<FakeDetailsDependency>();
  std::shared_ptr<RecordingDetailsListener> listener = std::make_shared<RecordingDetailsListener>();
  std::shared_ptr<LineLog> log = std::make_shared<LineLog>();
  std::shared_ptr<DetailsRouting> router;
  const Item fund{"a1", "Growth Fund", "$1,234", "A diversified equity growth fund."};
};

// Builds the expected step lines from from to to inclusive; for example ("a1", 1, 2) gives
// "[Details a1] insights: step 1/40" and "[Details a1] insights: step 2/40".
std::vector<std::string> stepLines(const std::string& id, int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("[Details " + id + "] insights: step " + std::to_string(i) + "/40");
  return lines;
}

TEST_F(DetailsTest, ActivationShowsTheItemThenBothTabsThenTheSelectedTab) {
  attach(fund);

  // First render has no selected tab; the second, made after both tabs are added, selects
  // "overview".
  EXPECT_EQ(view().renders.take(), (std::vector<DetailsViewModel>{{"a1", "Growth Fund", "", false},
                                                                  {"a1", "Growth Fund", "overview", false}}));
  ASSERT_EQ(view().tabs.size(), 2u);
  EXPECT_EQ(view().tabs[0].key, "overview");
  EXPECT_EQ(view().tabs[0].title, "Overview");
  EXPECT_EQ(view().tabs[0].view->renders.take(),
            (std::vector<DetailTabViewModel>{{"overview", "Overview", "A diversified equity growth fund."}}));
  EXPECT_EQ(view().tabs[1].key, "performance");
  EXPECT_EQ(view().tabs[1].title, "Performance");
  EXPECT_EQ(view().tabs[1].view->renders.take(),
            (std::vector<DetailTabViewModel>{{"performance", "Performance", "Current value: $1,234"}}));
  EXPECT_EQ(router->children().size(), 2u);
  // One read serves both tabs.
  EXPECT_EQ(dependency->tabFactoryReads, 1);
  EXPECT_EQ(log->lines(), std::vector<std::string>{"[Details a1] insights: started"});
}

TEST_F(DetailsTest, PerformanceTabOfAnEmptyValueShowsTheLabelAlone) {
  attach(Item{"b2", "Cash", "", "Available balance."});

  // An empty value still keeps the label, with nothing after it.
  EXPECT_EQ(view().tabs[1].view->renders.last().body, "Current value: ");
}

TEST_F(DetailsTest, TabSelectionRendersOnlyAChangeToAKnownKey) {
  attach(fund);
  view().renders.take();
  auto delegate = view().requireDelegate();

  // Only two renders are expected: the repeated key renders nothing, "Performance" differs in case
  // and "history" is no tab key, so both are ignored.
  delegate->didSelectTab("performance");
  delegate->didSelectTab("performance");
  delegate->didSelectTab("Performance");
  delegate->didSelectTab("history");
  delegate->didSelectTab("overview");

  std::vector<std::string> keys;
  for (const auto& model : view().renders.take()) keys.push_back(model.selectedTabKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"performance", "overview"}));
}

TEST_F(DetailsTest, BackCompletesThePageWithTheInteractorAsChild) {
  attach(fund);

  view().requireDelegate()->didNavigateBack();

  ASSERT_EQ(listener->completed.size(), 1u);
  // The listener receives the page's own interactor as the child.
  EXPECT_EQ(listener->completed[0], router->interactable().get());
}

TEST_F(DetailsTest, LoadingStepsRenderAndThenRunTheCallback) {
  attach(fund);
  auto presenter = std::dynamic_pointer_cast<DetailsPresentable>(view().requireDelegate());
  view().renders.take();
  bool called = false;

  presenter->presentLoading();
  presenter->hideLoading([&] { called = true; });
  // Three calls give three renders; the callback given to hideLoading must have run by the time
  // the renders are checked.
  presenter->hideLoading();

  auto models = view().renders.take();
  ASSERT_EQ(models.size(), 3u);
  EXPECT_TRUE(models[0].isLoading);
  EXPECT_FALSE(models[1].isLoading);
  EXPECT_TRUE(called);
}

TEST_F(DetailsTest, InsightsRunFortyStepsAndReportTheScore) {
  attach(fund);

  passSteps(40);
  // 42 lines = the started line + 40 step lines + the completed line, which is written after the
  // last step, so the test waits for it.
  ASSERT_TRUE(reaches([&] { return log->size() == 42; }));

  std::vector<std::string> expected{"[Details a1] insights: started"};
  for (auto& line : stepLines("a1", 1, 40)) expected.push_back(line);
  expected.push_back("[Details a1] insights: completed (score=4920.0)");
  EXPECT_EQ(log->lines(), expected);
  EXPECT_EQ(time.now(), 40 * 250);
}

TEST_F(DetailsTest, DetachingStopsTheInsightsWithTheCancelledLine) {
  attach(fund);
  passSteps(12);
  // Waits until step 13's timer is pending, so the detach cancels a task that waits rather than
  // one in the middle of a step.
  ASSERT_TRUE(reaches([&] { return time.service().pendingCount() == 1; }));

  detach();
  // Moves the clock well past any remaining step; the expected log shows no step after 12 once the
  // task is cancelled.
  time.advanceBy(10000);
  settle();

  std::vector<std::string> expected{"[Details a1] insights: started"};
  for (auto& line : stepLines("a1", 1, 12)) expected.push_back(line);
  expected.push_back("[Details a1] insights: cancelled (RIB detached)");
  EXPECT_EQ(log->lines(), expected);
}

TEST_F(DetailsTest, DetachingBeforeTheFirstStepStillReportsTheCancellation) {
  attach(fund);

  // Detaching before any step still writes the cancelled line right after started.
  detach();

  EXPECT_EQ(log->lines(), (std::vector<std::string>{"[Details a1] insights: started",
                                                    "[Details a1] insights: cancelled (RIB detached)"}));
}

// name labels the gtest case; units is the count utf16Length must return for text.
struct LengthCase {
  const char* name;
  const char* text;
  std::int64_t units;
};
// Gives gtest the case name to print instead of the struct's bytes.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class Utf16LengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Utf16LengthTest, CountsCodeUnits) { EXPECT_EQ(utf16Length(GetParam().text), GetParam().units); }

// Each case counts UTF-16 code units of UTF-8 text: a two-byte sign plus one digit gives 2, a
// three-byte sign plus two digits gives 3, and a sign beyond the basic plane takes a surrogate
// pair, giving 2.
INSTANTIATE_TEST_SUITE_P(Table, Utf16LengthTest,
                         ::testing::Values(LengthCase{"Empty", "", 0}, LengthCase{"Ascii", "$1,234", 6},
                                           LengthCase{"TwoByteSign", "\u00a31", 2},
                                           LengthCase{"ThreeByteSign", "\u20ac12", 3},
                                           LengthCase{"BeyondTheBasicPlane", "\U0001F4B0", 2}),
                         CaseName());

struct ScoreCase {
  const char* name;
  double score;
  const char* text;
};
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class ScoreTextTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTextTest, WritesTheShortestFormWithAFraction) {
  EXPECT_EQ(shortestDoubleText(GetParam().score), GetParam().text);
}

// The table shows the plain form keeps a ".0" fraction up to 9999999, switches to "E" form at 1e7
// (12345678 gives "1.2345678E7"), and writes 0.0001 as "1.0E-4".
INSTANTIATE_TEST_SUITE_P(Table, ScoreTextTest,
                         ::testing::Values(ScoreCase{"Zero", 0, "0.0"}, ScoreCase{"FiveUnits", 4100, "4100.0"},
                                           ScoreCase{"Half", 0.5, "0.5"},
                                           ScoreCase{"BelowTenMillion", 9999999, "9999999.0"},
                                           ScoreCase{"TenMillion", 1e7, "1.0E7"},
                                           ScoreCase{"LargeScore", 12345678, "1.2345678E7"},
                                           ScoreCase{"Tiny", 0.0001, "1.0E-4"}),
                         CaseName());

}  // namespace
}  // namespace pelmora::testing
