#include "features/planner/budget/BudgetInteractor.h"

#include "features/planner/util/BudgetFormat.h"
#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

#include <utility>
#include <vector>

namespace pelmora {
namespace {

constexpr const char* kLoadFallback = "Couldn't load your budget.";

struct MonthPage {
  BudgetSummary summary;
  std::vector<Transaction> transactions;
};

MonthPage pageOf(const BudgetSummary& summary, const std::vector<Transaction>& transactions) {
  return {summary, transactions};
}

}  // namespace

BudgetInteractor::BudgetInteractor(std::shared_ptr<BudgetPresentable> presenter,
                                   std::shared_ptr<BudgetServiceInterface> budgetService)
    : PresentableInteractor(std::move(presenter)), budgetService_(std::move(budgetService)) {}

void BudgetInteractor::didBecomeActive() { load(currentMonth_); }

// Month steps and the reload after a new transaction can arrive after deactivation; they are dropped.
void BudgetInteractor::load(std::optional<std::string> month) {
  if (!isActive()) return;
  presenter()->presentLoading();
  if (month) askedMonth_ = month;
  activeScope().launch(loadMonth(++latestLoad_, std::move(month)));
}

Task<void> BudgetInteractor::loadMonth(std::uint64_t load, std::optional<std::string> month) {
  // Both requests run side by side; a failure of either abandons the other.
  auto both = combine(budgetService_->summary(month), budgetService_->transactions(month, kPageSize), pageOf);
  Attempt<MonthPage> page = co_await attempt(both.first());
  // A later load is on its way: it ends the loading state with its own answer, and an earlier
  // answer arriving after it must never replace the month the user chose last.
  if (load != latestLoad_) {
    std::move(page).ignoreFailure();
    co_return;
  }
  if (!page.succeeded()) {
    askedMonth_ = currentMonth_;
    presenter()->presentError(failureText(page.failure(), kLoadFallback));
    co_return;
  }
  MonthPage shown = std::move(page.value());
  // Asked without a month, the transactions are the newest of any month, while the summary picked
  // one: the page shows that month's own transactions only.
  if (!month) {
    Attempt<std::vector<Transaction>> own =
        co_await attempt(budgetService_->transactions(shown.summary.month, kPageSize).first());
    if (load != latestLoad_) {
      std::move(own).ignoreFailure();
      co_return;
    }
    if (!own.succeeded()) {
      askedMonth_ = currentMonth_;
      presenter()->presentError(failureText(own.failure(), kLoadFallback));
      co_return;
    }
    shown.transactions = std::move(own.value());
  }
  currentMonth_ = shown.summary.month;
  askedMonth_ = currentMonth_;
  presenter()->presentBudget(shown.summary, shown.transactions);
}

// A step counts from the month last asked for, so two quick presses move two months even when
// the first answer has not arrived yet.
void BudgetInteractor::previousMonth() {
  if (askedMonth_) load(shiftMonth(*askedMonth_, -1));
}

void BudgetInteractor::nextMonth() {
  if (askedMonth_) load(shiftMonth(*askedMonth_, 1));
}

void BudgetInteractor::selectMonth(const std::string& month) { load(month); }

void BudgetInteractor::openAddTransaction() {
  if (auto router = this->router()) router->routeToAddTransaction();
}

void BudgetInteractor::closeAddTransaction() { routeAwayFromForm(); }

void BudgetInteractor::didAddTransaction(std::shared_ptr<AddTransactionInteractable>) {
  routeAwayFromForm();
  load(currentMonth_);
}

void BudgetInteractor::didCancelAddTransaction(std::shared_ptr<AddTransactionInteractable>) { routeAwayFromForm(); }

void BudgetInteractor::popToRoot() { routeAwayFromForm(); }

void BudgetInteractor::routeAwayFromForm() {
  if (auto router = this->router()) router->routeAwayFromAddTransaction();
}

}  // namespace pelmora
