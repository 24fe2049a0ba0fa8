/*
 * Tests the budget tab that BudgetBuilder builds, by driving it over the scripted transport and
 * checking what its fake view renders and which requests it sends. Each test scripts the answers
 * first, then builds and mounts the router, then calls settle() so queued work runs, and then
 * reads the view's recorded renders and the request log. Mounting starts one summary request and
 * two transactions requests. After that, delegate calls move between months or open the
 * add-transaction form. The call log, view factory, dependency, host listener and router are
 * fixture fields shared by each step of a test, and TearDown unmounts whatever router is still
 * held.
 */
#include "features/planner/budget/BudgetBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/budget/BudgetFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Cents for spent, income and net: 425000, 600000 and 175000 render as "$4,250.00", "$6,000.00"
// and "$1,750.00".
const std::string kMarch = summaryJson("2024-03", 425000, 600000, 175000);

// The budget tab built as its parent builds it, over the scripted transport.
class BudgetTest : public PlannerTest {
 public:
  // The factory keeps every view it builds, so view() after a second build still reads the first
  // one.
  void build() { router = BudgetBuilder(dependency).build(host); }
  // Attached over `summary` and its transactions.
  void start(const std::string& summary = kMarch, const std::string& transactions = "[]") {
    // Both transactions lists get the same answer, because the first load sends one unfiltered
    // request and one request for the summary's month.
    answerFirstLoad(transport(), summary, transactions, transactions);
    build();
    mount(*router);
    // Without settle the answers would still be queued and only the loading render would exist.
    settle();
  }
  void TearDown() override {
    // Tests that unmount themselves also reset router, so the guard keeps TearDown from unmounting
    // twice.
    if (router) unmount(*router);
    settle();
  }

  // at(0) throws if build() has not yet made the factory create a view.
  FakeBudgetView& view() { return *factory->views.at(0); }
  std::shared_ptr<BudgetViewDelegate> delegate() { return view().requireDelegate(); }
  FakeAddTransactionView& form(std::size_t index = 0) { return *factory->forms->views.at(index); }
  // Requests and renders from here on only.
  void forgetStart() {
    // take() empties the render record and markRequests() sets the point that requestsSinceMark()
    // counts from, so later checks see only the test's own steps.
    view().renders.take();
    markRequests();
  }

  CallLog log = makeCallLog();
  std::shared_ptr<FakeBudgetViewFactory> factory = std::make_shared<FakeBudgetViewFactory>(log);
  // The fake dependency hands the builder this factory together with the api and clock that
  // PlannerTest owns.
  std::shared_ptr<FakeBudgetDependency> dependency = std::make_shared<FakeBudgetDependency>(factory, api, clock);
  std::shared_ptr<HostBudgetListener> host = std::make_shared<HostBudgetListener>();
  std::shared_ptr<BudgetRouting> router;
};

TEST_F(BudgetTest, BuildRendersNothingThenActivationShowsLoadingAndTheServicesMonth) {
  build();
  EXPECT_EQ(view().renders.count(), 0u);
  // Before mount the interactable exists but is inactive, and it is a TabContentRoot.
  EXPECT_FALSE(router->interactable()->isActive());
  EXPECT_NE(dynamic_cast<TabContentRoot*>(router->interactable().get()), nullptr);
  // Answers are scripted after build, because nothing is sent until mount.
  answerFirstLoad(transport(), kMarch);

  mount(*router);
  settle();

  // The first summary names no month, and the month-filtered transactions request uses the month
  // that the summary answered with.
  EXPECT_EQ(requests(), (std::vector<std::string>{"GET /budget/summary", "GET /transactions?limit=25",
                                                  "GET /transactions?month=2024-03&limit=25"}));
  auto renders = view().renders.take();
  ASSERT_EQ(renders.size(), 2u);
  // The loading render is a default model whose only change is isLoading set to true.
  BudgetViewModel loading;
  loading.isLoading = true;
  EXPECT_EQ(renders[0], loading);
  EXPECT_EQ(renders[1].month, "2024-03");
  EXPECT_EQ(renders[1].monthLabel, "March 2024");
  EXPECT_EQ(renders[1].spent, "$4,250.00");
  EXPECT_EQ(renders[1].income, "$6,000.00");
  EXPECT_EQ(renders[1].net, "$1,750.00");
  EXPECT_TRUE(renders[1].netIsPositive);
  EXPECT_FALSE(renders[1].isLoading);
  EXPECT_EQ(renders[1].errorMessage, std::nullopt);
}

TEST_F(BudgetTest, PresentsCategoriesTrendAndTransactions) {
  const std::string categories = R"([{"category":"Food","spentCents":5000},{"category":"Fun","spentCents":2500},)"
                                 R"({"category":"Gifts","spentCents":0}])";
  const std::string trend = R"([{"month":"2024-03","spentCents":123456,"incomeCents":250000},)"
                            R"({"month":"soon","spentCents":0,"incomeCents":0}])";
  const std::string transactions = "[" + transactionJson("t1", 4210, "expense", "Food", "   ", "2024-03-05") + "," +
                                   transactionJson("t2", 150000, "income", "Salary", "Acme", "2024-03-01") + "," +
                                   transactionJson("t3", 500, "Expense", "Refund", std::nullopt, "2024-03-02") + "," +
                                   transactionJson("t4", -2147483648LL, "expense", "Odd", std::nullopt, "2024-03-03") +
                                   "]";
  // A net of -1250 cents gives "-$12.50" and netIsPositive false.
  start(summaryJson("2024-03", 7500, 150000, -1250, categories, trend), transactions);

  const BudgetViewModel& model = view().renders.last();
  EXPECT_EQ(model.net, "-$12.50");
  EXPECT_FALSE(model.netIsPositive);
  // Each fraction is the share of the largest spend: Food 5000 is the maximum and gets 1.0, Fun
  // 2500 gets 0.5, and Gifts 0 gets 0.0.
  EXPECT_EQ(model.categories,
            (std::vector<BudgetCategoryRow>{{"Food", "$50.00", 1.0}, {"Fun", "$25.00", 0.5}, {"Gifts", "$0.00", 0.0}}));
  // "2024-03" becomes "Mar" and cents become dollars (123456 becomes 1234.56), while the
  // unreadable month "soon" is kept as written.
  EXPECT_EQ(model.trend, (std::vector<BudgetTrendPoint>{{"Mar", 1234.56, 2500.0}, {"soon", 0, 0}}));
  // A blank or absent note makes the title fall back to the category, and only the exact type
  // "expense" counts as spending: "Expense" is shown as "+$5.00" and not as an expense.
  EXPECT_EQ(model.transactions,
            (std::vector<BudgetTransactionRow>{{"t1", "Food", "2024-03-05 \u00b7 Food", "-$42.10", true},
                                               {"t2", "Acme", "2024-03-01 \u00b7 Salary", "+$1,500.00", false},
                                               {"t3", "Refund", "2024-03-02 \u00b7 Refund", "+$5.00", false},
                                               // A negative amount still shows one sign, from the type.
                                               {"t4", "Odd", "2024-03-03 \u00b7 Odd", "-$21,474,836.48", true}}));
}

// The first load asks for no month; the newest transactions then span months, but the page is
// headed by the summary's month and lists that month's transactions only.
TEST_F(BudgetTest, TheFirstPageListsTheTransactionsOfTheMonthInItsHeader) {
  const std::string newest = "[" + transactionJson("d1", 500, "expense", "Food", std::nullopt, "2026-12-02") + "," +
                             transactionJson("n1", 1234567, "expense", "Rent", std::nullopt, "2026-11-30") + "]";
  const std::string december = "[" + transactionJson("d1", 500, "expense", "Food", std::nullopt, "2026-12-02") + "]";
  // The newest list includes a November row, but the page lists only the December answer to the
  // month-filtered request.
  answerFirstLoad(transport(), summaryJson("2026-12", 500), newest, december);
  build();
  mount(*router);
  settle();

  const BudgetViewModel& model = view().renders.last();
  EXPECT_EQ(model.monthLabel, "December 2026");
  ASSERT_EQ(model.transactions.size(), 1u);
  EXPECT_EQ(model.transactions[0].id, "d1");
  EXPECT_EQ(requests().back(), "GET /transactions?month=2026-12&limit=25");
}

TEST_F(BudgetTest, AFailedLookUpOfTheFirstMonthsTransactionsIsShownAndNoMonthIsKept) {
  // The scripted answers leave the transactions look-up failing with status 500.
  answerMonth(transport(), kMarch);
  transport().respond(500);
  build();
  mount(*router);
  settle();

  EXPECT_EQ(view().renders.last().errorMessage, "Couldn't load transactions (500).");
  // The empty label shows that no month was kept after the failure.
  EXPECT_EQ(view().renders.last().monthLabel, "");
  forgetStart();
  delegate()->didTapNextMonth();
  settle();
  EXPECT_TRUE(requestsSinceMark().empty()) << "no month was shown, so there is none to step from";
}

TEST_F(BudgetTest, CategoriesWithoutPositiveSpendingHaveEmptyBars) {
  struct Case {
    const char* name;
    std::string categories;
    std::vector<double> fractions;
  };
  const Case cases[] = {
      {"AllZero", R"([{"category":"A","spentCents":0},{"category":"B","spentCents":0}])", {0.0, 0.0}},
      {"AllNegative", R"([{"category":"A","spentCents":-10},{"category":"B","spentCents":-5}])", {0.0, 0.0}},
      {"None", "[]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a new router and view, which is why the check reads factory->views.back().
    build();
    answerFirstLoad(transport(), summaryJson("2024-03", 0, 0, 0, c.categories));
    mount(*router);
    settle();
    std::vector<double> fractions;
    for (const auto& row : factory->views.back()->renders.last().categories) fractions.push_back(row.fraction);
    EXPECT_EQ(fractions, c.fractions);
    // Unmounting inside the loop lets the next case mount a fresh router.
    unmount(*router);
  }
  // Resetting the router stops TearDown from unmounting the last case a second time.
  router.reset();
}

TEST_F(BudgetTest, MonthOptionsComeFromTheFirstMonthShownOnly) {
  start();
  auto options = view().renders.last().monthOptions;
  // There are 24 options. They start one month after the first month shown (2024-04) and run back
  // to 2022-05.
  ASSERT_EQ(options.size(), 24u);
  EXPECT_EQ(options.front(), (BudgetMonthOption{"2024-04", "April 2024"}));
  EXPECT_EQ(options[1], (BudgetMonthOption{"2024-03", "March 2024"}));
  EXPECT_EQ(options.back(), (BudgetMonthOption{"2022-05", "May 2022"}));

  answerMonth(transport(), summaryJson("2024-02"));
  delegate()->didTapPreviousMonth();
  settle();

  EXPECT_EQ(view().renders.last().month, "2024-02");
  // Stepping to February leaves the options as they were built from the first month.
  EXPECT_EQ(view().renders.last().monthOptions, options);
}

TEST_F(BudgetTest, StepsBetweenMonthsFromTheMonthTheAnswerNamed) {
  start();
  forgetStart();

  answerMonth(transport(), summaryJson("2024-02"));
  delegate()->didTapPreviousMonth();
  settle();
  answerMonth(transport(), summaryJson("2024-03"));
  delegate()->didTapNextMonth();
  settle();
  // The answer names the month that counts from now on.
  answerMonth(transport(), summaryJson("2023-10"));
  // The request asks for 2023-11 but the answer names 2023-10, so the next step counts from
  // October and asks for 2023-11 again.
  delegate()->didSelectMonth("2023-11");
  settle();
  answerMonth(transport(), summaryJson("2023-11"));
  delegate()->didTapNextMonth();
  settle();

  EXPECT_EQ(requestsSinceMark(), (std::vector<std::string>{
                                     "GET /budget/summary?month=2024-02", "GET /transactions?month=2024-02&limit=25",
                                     "GET /budget/summary?month=2024-03", "GET /transactions?month=2024-03&limit=25",
                                     "GET /budget/summary?month=2023-11", "GET /transactions?month=2023-11&limit=25",
                                     "GET /budget/summary?month=2023-11", "GET /transactions?month=2023-11&limit=25"}));
  std::vector<std::string> shown;
  // Each step renders a loading model and then the answered month, so the labels alternate.
  for (const auto& model : view().renders.take()) shown.push_back(model.isLoading ? "loading" : model.monthLabel);
  EXPECT_EQ(shown, (std::vector<std::string>{"loading", "February 2024", "loading", "March 2024", "loading",
                                             "October 2023", "loading", "November 2023"}));
}

TEST_F(BudgetTest, DecemberAndJanuaryStepAcrossTheYear) {
  start(summaryJson("2024-12"));
  forgetStart();

  answerMonth(transport(), summaryJson("2025-01"));
  delegate()->didTapNextMonth();
  settle();
  answerMonth(transport(), summaryJson("2024-12"));
  delegate()->didTapPreviousMonth();
  settle();

  // Each step sends the summary and then the transactions, so indexes 0 and 2 are the two summary
  // requests: 2024-12 moves forward to 2025-01 and back again.
  EXPECT_EQ(requestsSinceMark()[0], "GET /budget/summary?month=2025-01");
  EXPECT_EQ(requestsSinceMark()[2], "GET /budget/summary?month=2024-12");
}

TEST_F(BudgetTest, AnUnreadableMonthIsShownAsItIsAndAskedForAgain) {
  // A month that cannot be read is used raw, both as the label and as the first option.
  start(summaryJson("bad"));
  EXPECT_EQ(view().renders.last().monthLabel, "bad");
  EXPECT_EQ(view().renders.last().monthOptions.front().raw, "bad");
  forgetStart();

  answerMonth(transport(), summaryJson("bad"));
  delegate()->didTapPreviousMonth();
  settle();

  // Stepping back from an unreadable month asks for that same raw month again.
  EXPECT_EQ(requestsSinceMark().front(), "GET /budget/summary?month=bad");
}

// Each step counts from the month the step before asked for, answered or not, and an answer that
// arrives after a later choice is never what the page ends on.
TEST_F(BudgetTest, TwoQuickStepsMoveTwoMonthsAndTheLastStepIsShown) {
  start();
  forgetStart();
  // The two held requests catch the April step. The May answer scripted next is for the second
  // tap.
  auto aprilSummary = transport().hold();
  auto aprilTransactions = transport().hold();
  answerMonth(transport(), summaryJson("2024-05"));

  delegate()->didTapNextMonth();
  // The second tap counts from April, which was requested but not yet answered, and so asks for
  // May.
  delegate()->didTapNextMonth();
  settle();
  // The April answer arrives after May was chosen and does not replace the May page.
  aprilSummary->resolve(HttpResponse(200, {}, summaryJson("2024-04")));
  aprilTransactions->resolve(HttpResponse(200, {}, "[]"));
  settle();

  auto sent = requestsSinceMark();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], "GET /budget/summary?month=2024-04");
  EXPECT_EQ(sent[2], "GET /budget/summary?month=2024-05");
  EXPECT_FALSE(view().renders.last().isLoading);
  EXPECT_EQ(view().renders.last().month, "2024-05");
  markRequests();
  answerMonth(transport(), summaryJson("2024-06"));
  delegate()->didTapNextMonth();
  settle();
  // The following step counts from May, the last month asked for.
  EXPECT_EQ(requestsSinceMark().front(), "GET /budget/summary?month=2024-06");
}

TEST_F(BudgetTest, AnEarlierAnswerNeverReplacesALaterChoice) {
  start();
  // The January requests are held, so the February choice is answered first.
  auto januarySummary = transport().hold();
  auto januaryTransactions = transport().hold();
  delegate()->didSelectMonth("2024-01");
  answerMonth(transport(), summaryJson("2024-02"));
  delegate()->didSelectMonth("2024-02");
  settle();
  EXPECT_EQ(view().renders.last().month, "2024-02");
  const std::size_t rendered = view().renders.count();

  januarySummary->resolve(HttpResponse(200, {}, summaryJson("2024-01")));
  januaryTransactions->resolve(HttpResponse(200, {}, "[]"));
  settle();

  // The stale January answer adds no render at all.
  EXPECT_EQ(view().renders.count(), rendered);
  EXPECT_EQ(view().renders.last().month, "2024-02");
  markRequests();
  answerMonth(transport(), summaryJson("2024-03"));
  delegate()->didTapNextMonth();
  settle();
  EXPECT_EQ(requestsSinceMark().front(), "GET /budget/summary?month=2024-03");
}

TEST_F(BudgetTest, NavigationBeforeAMonthLoadedSendsNothing) {
  // Two 500 answers fail the first load, so no month is ever known.
  transport().respond(500).respond(500);
  build();
  mount(*router);
  settle();
  forgetStart();

  delegate()->didTapPreviousMonth();
  delegate()->didTapNextMonth();
  settle();

  EXPECT_TRUE(requestsSinceMark().empty());
  // With no month to step from, neither tap sends a request or renders.
  EXPECT_EQ(view().renders.count(), 0u);
}

// name labels the test instance, answer scripts the transport for one step, and message is the
// expected errorMessage.
struct FailureCase {
  const char* name;
  std::function<void(ScriptedTransport&)> answer;
  const char* message;
};
// gtest uses this overload to print the parameter, so a failure names the case instead of dumping
// bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class BudgetLoadFailureTest : public BudgetTest, public ::testing::WithParamInterface<FailureCase> {};

// Answers the summary with `summary` and the transactions with `transactions`.
std::function<void(ScriptedTransport&)> answering(std::function<HttpResponse(bool isSummary)> answer) {
  return [answer](ScriptedTransport& transport) {
    auto responder = [answer](const HttpRequest& request) {
      // The responder tells the summary request from the transactions request by looking for
      // "/budget/summary" in the URL.
      return answer(request.url.find("/budget/summary") != std::string::npos);
    };
    // A step sends two requests, so the same responder is queued twice.
    transport.respond(responder).respond(responder);
  };
}

TEST_P(BudgetLoadFailureTest, ShowsTheFailuresTextAndKeepsTheLastFigures) {
  start();
  const BudgetViewModel shown = view().renders.last();
  forgetStart();
  GetParam().answer(transport());

  delegate()->didTapPreviousMonth();
  settle();

  auto renders = view().renders.take();
  ASSERT_EQ(renders.size(), 2u);
  // The loading render keeps the last figures, and the failure render keeps them too, adding only
  // the message.
  BudgetViewModel expected = shown;
  expected.isLoading = true;
  EXPECT_EQ(renders[0], expected);
  expected.isLoading = false;
  expected.errorMessage = GetParam().message;
  EXPECT_EQ(renders[1], expected);

  // The month stays the one shown: the next step starts from it again.
  markRequests();
  answerMonth(transport(), summaryJson("2024-02"));
  delegate()->didTapPreviousMonth();
  settle();
  // The previous step still goes from 2024-03 to 2024-02, which shows the failed step kept the
  // month that was shown.
  EXPECT_EQ(requestsSinceMark().front(), "GET /budget/summary?month=2024-02");
  // A successful load clears the earlier error message.
  EXPECT_EQ(view().renders.last().errorMessage, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BudgetLoadFailureTest,
    ::testing::Values(
        FailureCase{"SummaryRefused",
                    answering([](bool isSummary) { return HttpResponse(isSummary ? 500 : 200, {}, "[]"); }),
                    "Couldn't load your budget (500)."},
        FailureCase{"TransactionsRefused", answering([](bool isSummary) {
                      // The summary succeeds, so the message comes from the transactions failure.
                      return isSummary ? HttpResponse(200, {}, summaryJson("2024-02")) : HttpResponse(500);
                    }),
                    "Couldn't load transactions (500)."},
        FailureCase{"SessionExpired", answering([](bool) { return HttpResponse(401); }),
                    "Your session expired. Please sign in again."},
        FailureCase{"Unprocessable", answering([](bool) { return HttpResponse(422); }),
                    "Please check the details and try again."},
        FailureCase{"TransportFailure", [](ScriptedTransport& t) { t.failTransport().failTransport(); },
                    "Couldn't reach the server. Check your connection and try again."},
        FailureCase{"FailureWithoutText",
                    [](ScriptedTransport& t) {
                      // An exception with no text falls back to the generic budget message, as a
                      // thrown non-exception value does.
                      t.fail(std::make_exception_ptr(std::runtime_error("")))
                          .fail(std::make_exception_ptr(std::runtime_error("")));
                    },
                    "Couldn't load your budget."},
        FailureCase{"FailureOfNoKnownType",
                    [](ScriptedTransport& t) { t.fail(std::make_exception_ptr(7)).fail(std::make_exception_ptr(7)); },
                    "Couldn't load your budget."}),
    CaseName());

TEST_F(BudgetTest, FormOpensOnceAndASaveClosesItThenReloadsTheMonth) {
  start();
  forgetStart();

  delegate()->didTapAddTransaction();
  // A second tap while the form is open builds no second form.
  delegate()->didTapAddTransaction();
  ASSERT_EQ(factory->forms->views.size(), 1u);
  EXPECT_EQ(view().shown, std::dynamic_pointer_cast<AddTransactionViewControllable>(factory->forms->views[0]));
  // The open form is the router's only child.
  EXPECT_EQ(router->children().size(), 1u);

  auto formDelegate = form().requireDelegate();
  // One digit 5 becomes amountCents 5 in the POST body.
  formDelegate->appendDigit(5);
  formDelegate->setCategory("Food");
  // The 201 answers the POST. The month answers are for the reload that the save starts.
  transport().respond(201, transactionJson("t9", 5, "expense", "Food", std::nullopt, "2024-03-05"));
  answerMonth(transport(), summaryJson("2024-03", 5, 0, -5));
  formDelegate->save();
  settle();

  // The save hides the form through the view, after which the form child is detached.
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddTransaction", "hideAddTransaction"}));
  EXPECT_TRUE(router->children().empty());
  EXPECT_EQ(requestsSinceMark(),
            (std::vector<std::string>{
                R"(POST /transactions {"amountCents":5,"type":"expense","category":"Food","occurredOn":"2024-03-05"})",
                "GET /budget/summary?month=2024-03", "GET /transactions?month=2024-03&limit=25"}));
  // The reloaded summary's 5 cents spent shows as "$0.05".
  EXPECT_EQ(view().renders.last().spent, "$0.05");

  // A new open builds a new form.
  delegate()->didTapAddTransaction();
  EXPECT_EQ(factory->forms->views.size(), 2u);
}

TEST_F(BudgetTest, CancelCloseAndPopToRootCloseTheFormWithoutLoading) {
  start();
  forgetStart();
  auto interactor = std::dynamic_pointer_cast<BudgetInteractable>(router->interactable());
  // Each open builds a new form, so the cancel closer uses the form built last.
  const std::vector<std::function<void()>> closers = {
      [&] { form(factory->forms->views.size() - 1).requireDelegate()->didTapCancel(); },
      [&] { delegate()->didCloseAddTransaction(); },
      [&] { interactor->popToRoot(); },
  };

  for (const auto& close : closers) {
    delegate()->didTapAddTransaction();
    close();
    settle();
  }
  // Without a form each of them does nothing.
  delegate()->didCloseAddTransaction();
  interactor->popToRoot();
  settle();

  EXPECT_EQ(*log, (std::vector<std::string>{"showAddTransaction", "hideAddTransaction", "showAddTransaction",
                                            "hideAddTransaction", "showAddTransaction", "hideAddTransaction"}));
  // Closing without a save sends nothing and renders nothing.
  EXPECT_TRUE(requestsSinceMark().empty());
  EXPECT_EQ(view().renders.count(), 0u);
}

TEST_F(BudgetTest, ASaveBeforeAnyMonthLoadedReloadsTheServicesChoice) {
  transport().respond(500).respond(500);
  build();
  mount(*router);
  settle();
  forgetStart();
  delegate()->didTapAddTransaction();
  auto formDelegate = form().requireDelegate();
  formDelegate->appendDigit(7);
  formDelegate->setCategory("Food");
  transport().respond(201, transactionJson("t9", 7, "expense", "Food", std::nullopt, "2024-03-05"));
  // The reload after the save sends the first load again, since no month was ever kept.
  answerFirstLoad(transport(), kMarch);

  formDelegate->save();
  settle();

  auto sent = requestsSinceMark();
  // Four requests go out: the POST, an unfiltered summary and two transactions requests.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1], "GET /budget/summary");
  EXPECT_EQ(view().renders.last().month, "2024-03");
}

TEST_F(BudgetTest, DetachingDuringALoadEndsItWithoutARender) {
  auto summary = transport().hold();
  auto transactions = transport().hold();
  build();
  mount(*router);
  settle();
  // The loading render from mount is dropped so that only later renders are counted.
  view().renders.take();

  unmount(*router);
  // Resetting the router drops the test's reference to the detached tab.
  router.reset();
  settle();

  // Detaching cancels at least one of the two held requests.
  EXPECT_TRUE(summary->wasCancelled() || transactions->wasCancelled());
  summary->resolve(HttpResponse(200, {}, kMarch));
  transactions->resolve(HttpResponse(200, {}, "[]"));
  settle();
  // Answers that arrive after the detach render nothing.
  EXPECT_EQ(view().renders.count(), 0u);
}

// Month steps queued behind the tab's close reach a deactivated unit: they are dropped, not thrown.
TEST_F(BudgetTest, MonthStepsAfterTheCloseAreDropped) {
  start();
  // The delegate and the router are kept alive past the unmount so that the calls still reach the
  // deactivated unit.
  auto target = delegate();
  auto closed = router;
  unmount(*router);
  router.reset();
  forgetStart();
  EXPECT_NO_THROW({
    target->didTapPreviousMonth();
    target->didTapNextMonth();
    target->didSelectMonth("2024-01");
  });
  settle();
  EXPECT_EQ(view().renders.count(), 0u);
  EXPECT_TRUE(requestsSinceMark().empty());
}

}  // namespace
}  // namespace pelmora::testing
