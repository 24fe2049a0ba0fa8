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
  activeScope().launch(loadMonth(std::move(month)));
}

Task<void> BudgetInteractor::loadMonth(std::optional<std::string> month) {
  // Both requests run side by side; a failure of either abandons the other.
  auto both = combine(budgetService_->summary(month), budgetService_->transactions(month, kPageSize), pageOf);
  Attempt<MonthPage> page = co_await attempt(both.first());
  if (!page.succeeded()) {
    presenter()->presentError(failureText(page.failure(), kLoadFallback));
    co_return;
  }
  MonthPage shown = std::move(page.value());
  // Asked without a month, the transactions are the newest of any month, while the summary picked
  // one: the page shows that month's own transactions only.
  if (!month) {
    Attempt<std::vector<Transaction>> own =
        co_await attempt(budgetService_->transactions(shown.summary.month, kPageSize).first());
    if (!own.succeeded()) {
      presenter()->presentError(failureText(own.failure(), kLoadFallback));
      co_return;
    }
    shown.transactions = std::move(own.value());
  }
  currentMonth_ = shown.summary.month;
  presenter()->presentBudget(shown.summary, shown.transactions);
}

void BudgetInteractor::previousMonth() {
  if (currentMonth_) load(shiftMonth(*currentMonth_, -1));
}

void BudgetInteractor::nextMonth() {
  if (currentMonth_) load(shiftMonth(*currentMonth_, 1));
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
