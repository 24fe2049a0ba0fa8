/*
 * Gives each budget view-model record a text form that lists its fields in declared order as
 * Name(field=value, ...). Strings go in as they are, numbers and flags go through
 * record_text::numberText, lists through listText and the optional error message through orNull.
 */
#include "features/planner/budget/BudgetViewModel.h"

#include "services/api/RecordText.h"

namespace pelmora {
std::string BudgetMonthOption::toString() const { return "BudgetMonthOption(raw=" + raw + ", label=" + label + ")"; }

std::string BudgetCategoryRow::toString() const {
  return "BudgetCategoryRow(category=" + category + ", amount=" + amount +
         ", fraction=" + record_text::numberText(fraction) + ")";
}

std::string BudgetTrendPoint::toString() const {
  return "BudgetTrendPoint(label=" + label + ", spent=" + record_text::numberText(spent) +
         ", income=" + record_text::numberText(income) + ")";
}

// isExpense is a bool, so it is written by numberText like the numeric fields.
std::string BudgetTransactionRow::toString() const {
  return "BudgetTransactionRow(id=" + id + ", title=" + title + ", subtitle=" + subtitle + ", amount=" + amount +
         ", isExpense=" + record_text::numberText(isExpense) + ")";
}

// The whole model, every row list included, goes into one string, so its length grows with the
// number of transactions and categories.
std::string BudgetViewModel::toString() const {
  return "BudgetViewModel(title=" + title + ", month=" + month + ", monthLabel=" + monthLabel +
         ", monthOptions=" + record_text::listText(monthOptions) + ", spent=" + spent + ", income=" + income +
         ", net=" + net + ", netIsPositive=" + record_text::numberText(netIsPositive) +
         ", categories=" + record_text::listText(categories) + ", trend=" + record_text::listText(trend) +
         ", transactions=" + record_text::listText(transactions) + ", isLoading=" + record_text::numberText(isLoading) +
         ", errorMessage=" + record_text::orNull(errorMessage) + ")";
}

}  // namespace pelmora
