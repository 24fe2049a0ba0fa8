#include "features/planner/budget/BudgetViewModel.h"

#include <sstream>

namespace pelmora {
namespace {

std::string flag(bool value) { return value ? "true" : "false"; }

std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

template <class T>
std::string listText(const std::vector<T>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i].toString();
  return text + "]";
}

}  // namespace

std::string BudgetMonthOption::toString() const { return "BudgetMonthOption(raw=" + raw + ", label=" + label + ")"; }

std::string BudgetCategoryRow::toString() const {
  return "BudgetCategoryRow(category=" + category + ", amount=" + amount + ", fraction=" + number(fraction) + ")";
}

std::string BudgetTrendPoint::toString() const {
  return "BudgetTrendPoint(label=" + label + ", spent=" + number(spent) + ", income=" + number(income) + ")";
}

std::string BudgetTransactionRow::toString() const {
  return "BudgetTransactionRow(id=" + id + ", title=" + title + ", subtitle=" + subtitle + ", amount=" + amount +
         ", isExpense=" + flag(isExpense) + ")";
}

std::string BudgetViewModel::toString() const {
  return "BudgetViewModel(title=" + title + ", month=" + month + ", monthLabel=" + monthLabel +
         ", monthOptions=" + listText(monthOptions) + ", spent=" + spent + ", income=" + income + ", net=" + net +
         ", netIsPositive=" + flag(netIsPositive) + ", categories=" + listText(categories) +
         ", trend=" + listText(trend) + ", transactions=" + listText(transactions) + ", isLoading=" + flag(isLoading) +
         ", errorMessage=" + errorMessage.value_or("null") + ")";
}

}  // namespace pelmora
