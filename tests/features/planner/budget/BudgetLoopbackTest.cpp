#include "features/planner/budget/BudgetBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "tests/support/LoopbackMemberApi.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/budget/BudgetFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

std::vector<std::string> rows(const BudgetViewModel& model) {
  std::vector<std::string> lines;
  for (const auto& row : model.transactions) lines.push_back(row.title + " " + row.amount);
  return lines;
}

// The budget tab over the real service and libcurl, against the fake remote service: load the
// month, add a transaction through the form, see it in the reloaded month.
TEST(BudgetLoopbackTest, LoadsAMonthAddsATransactionAndShowsItAfterTheReload) {
  FakeHouseholdService fake;
  auto api = std::make_shared<LoopbackMemberApi>(fake);
  auto log = makeCallLog();
  auto factory = std::make_shared<FakeBudgetViewFactory>(log);
  auto host = std::make_shared<HostBudgetListener>();
  auto router = BudgetBuilder(std::make_shared<FakeBudgetDependency>(factory, api)).build(host);
  mount(*router);
  auto& view = *factory->views.at(0);
  auto loaded = [&] { return view.renders.count() > 0 && !view.renders.last().isLoading; };
  ASSERT_TRUE(pumpUntil(loaded));
  ASSERT_EQ(view.renders.last().errorMessage, std::nullopt);
  const std::string month = view.renders.last().month;
  ASSERT_EQ(month.size(), 7u) << month;

  // Recorded by another member meanwhile; the reload shows it too.
  fake.addTransaction(api->userId, {4210, "expense", "Food", std::string("Deli"), month + "-02", std::nullopt});
  view.requireDelegate()->didTapAddTransaction();
  auto form = factory->forms->views.at(0)->requireDelegate();
  for (int digit : {1, 2, 5, 0}) form->appendDigit(digit);
  form->setCategory("Books");
  form->setMerchant("Corner Shop");
  form->setDate(std::stoi(month.substr(0, 4)), std::stoi(month.substr(5, 2)), 15);
  view.renders.take();
  form->save();

  ASSERT_TRUE(pumpUntil([&] { return view.renders.count() >= 2 && loaded(); }));
  const BudgetViewModel& shown = view.renders.last();
  EXPECT_EQ(shown.errorMessage, std::nullopt);
  EXPECT_EQ(shown.month, month);
  EXPECT_EQ(rows(shown), (std::vector<std::string>{"Corner Shop -$12.50", "Deli -$42.10"}));
  EXPECT_EQ(shown.spent, "$54.60");
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddTransaction", "hideAddTransaction"}));

  std::vector<std::string> sent;
  for (const auto& request : fake.requests()) {
    sent.push_back(request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query));
  }
  // Each load's two requests run side by side and may arrive in either order; the first load then
  // asks for the month its summary named.
  ASSERT_EQ(sent.size(), 6u);
  std::sort(sent.begin(), sent.begin() + 2);
  std::sort(sent.begin() + 4, sent.end());
  EXPECT_EQ(sent, (std::vector<std::string>{"GET /budget/summary", "GET /transactions?limit=25",
                                            "GET /transactions?month=" + month + "&limit=25", "POST /transactions",
                                            "GET /budget/summary?month=" + month,
                                            "GET /transactions?month=" + month + "&limit=25"}));
  unmount(*router);
}

}  // namespace
}  // namespace pelmora::testing
