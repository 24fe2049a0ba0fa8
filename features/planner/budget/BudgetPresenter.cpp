/*
 * Turns budget summaries and transactions into the tab's view model, renders it after every
 * change, and passes the view's taps on as listener calls. Loading and error presentations set
 * only the flags and the message, so the last budget shown stays in the model beneath them. A
 * budget presentation rebuilds every list from scratch.
 */
#include "features/planner/budget/BudgetPresenter.h"

#include "features/planner/util/BudgetFormat.h"
#include "services/values/UnicodeWhitespace.h"

#include <algorithm>
#include <cstdint>

namespace pelmora {
namespace {

// Counts down from kFirstOptionOffset to kLastOptionOffset, giving 24 options with the latest
// first: for month M the list is M shifted by 1, then M itself, down to M shifted by -22.
std::vector<BudgetMonthOption> monthOptionsFrom(const std::string& month) {
  std::vector<BudgetMonthOption> options;
  for (int k = BudgetPresenter::kFirstOptionOffset; k >= BudgetPresenter::kLastOptionOffset; --k) {
    std::string raw = shiftMonth(month, k);
    options.push_back({raw, monthLabel(raw)});
  }
  return options;
}

// Fractions are relative to the largest spend, not to the total: spends of 5000 and 2000 cents
// give 1.0 and 0.4. When the largest is zero, or the list is empty, no division happens and every
// fraction is 0.
std::vector<BudgetCategoryRow> categoryRows(const std::vector<CategorySpend>& categories) {
  std::int32_t largest = 0;
  for (const auto& category : categories) largest = std::max(largest, category.spentCents);
  std::vector<BudgetCategoryRow> rows;
  for (const auto& category : categories) {
    double fraction = largest > 0 ? static_cast<double>(category.spentCents) / largest : 0.0;
    rows.push_back({category.category, formatCents(category.spentCents), fraction});
  }
  return rows;
}

BudgetTransactionRow transactionRow(const Transaction& transaction) {
  // Any type other than "expense" is treated as income and gets a plus sign.
  bool isExpense = transaction.type == "expense";
  const bool hasMerchant = transaction.merchant && !isBlank(*transaction.merchant);
  // The direction comes from the type, so the amount is shown by its magnitude under one sign.
  return {transaction.id, hasMerchant ? *transaction.merchant : transaction.category,
          transaction.occurredOn + " \u00b7 " + transaction.category,
          formatSignedCents(isExpense ? "-" : "+", transaction.amountCents), isExpense};
}

}  // namespace

void BudgetPresenter::presentLoading() {
  model_.isLoading = true;
  model_.errorMessage.reset();
  render();
}

void BudgetPresenter::presentError(const std::string& message) {
  model_.isLoading = false;
  model_.errorMessage = message;
  render();
}

void BudgetPresenter::presentBudget(const BudgetSummary& summary, const std::vector<Transaction>& transactions) {
  // Only the first budget sets the options, so stepping to other months later keeps the list built
  // around the first month shown.
  if (!monthOptions_) monthOptions_ = monthOptionsFrom(summary.month);
  model_.month = summary.month;
  model_.monthLabel = monthLabel(summary.month);
  model_.monthOptions = *monthOptions_;
  model_.spent = formatCents(summary.spentCents);
  model_.income = formatCents(summary.incomeCents);
  model_.net = formatCents(summary.netCents);
  model_.netIsPositive = summary.netCents >= 0;
  model_.categories = categoryRows(summary.byCategory);
  model_.trend.clear();
  for (const auto& point : summary.trend) {
    // Trend values go from cents to whole units: 12345 cents becomes 123.45.
    model_.trend.push_back({shortMonthLabel(point.month), point.spentCents / 100.0, point.incomeCents / 100.0});
  }
  model_.transactions.clear();
  for (const auto& transaction : transactions) model_.transactions.push_back(transactionRow(transaction));
  model_.isLoading = false;
  model_.errorMessage.reset();
  render();
}

void BudgetPresenter::didTapPreviousMonth() { forward(&BudgetPresentableListener::previousMonth); }

void BudgetPresenter::didTapNextMonth() { forward(&BudgetPresentableListener::nextMonth); }

void BudgetPresenter::didSelectMonth(const std::string& month) {
  forward(&BudgetPresentableListener::selectMonth, month);
}

void BudgetPresenter::didTapAddTransaction() { forward(&BudgetPresentableListener::openAddTransaction); }

void BudgetPresenter::didCloseAddTransaction() { forward(&BudgetPresentableListener::closeAddTransaction); }

}  // namespace pelmora
