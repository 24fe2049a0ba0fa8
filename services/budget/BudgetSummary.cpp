/*
 * Builds debug text for the budget records. Amounts print as raw integer cents, e.g.
 * "spentCents=1250", with no currency formatting. The nested lists are rendered through
 * `listText`.
 */
#include "services/budget/BudgetSummary.h"

#include "services/api/RecordText.h"

namespace pelmora {

using record_text::listText;

std::string CategorySpend::toString() const {
  return "CategorySpend(category=" + category + ", spentCents=" + std::to_string(spentCents) + ")";
}

std::string TrendPoint::toString() const {
  return "TrendPoint(month=" + month + ", spentCents=" + std::to_string(spentCents) +
         ", incomeCents=" + std::to_string(incomeCents) + ")";
}

// The net is printed as stored beside spent and income and is not checked against them.
std::string BudgetSummary::toString() const {
  return "BudgetSummary(month=" + month + ", spentCents=" + std::to_string(spentCents) +
         ", incomeCents=" + std::to_string(incomeCents) + ", netCents=" + std::to_string(netCents) +
         ", byCategory=" + listText(byCategory) + ", trend=" + listText(trend) + ")";
}

}  // namespace pelmora
