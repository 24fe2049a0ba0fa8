#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// The month's spending in one category.
struct CategorySpend {
  CategorySpend() = default;
  CategorySpend(std::string category, std::int32_t spentCents)
      : category(std::move(category)), spentCents(spentCents) {}

  std::string category;
  std::int32_t spentCents = 0;

  PELMORA_RECORD(CategorySpend, category, spentCents)
};

// One month of the trend; `month` is a month key such as "2024-03".
struct TrendPoint {
  TrendPoint() = default;
  TrendPoint(std::string month, std::int32_t spentCents, std::int32_t incomeCents)
      : month(std::move(month)), spentCents(spentCents), incomeCents(incomeCents) {}

  std::string month;
  std::int32_t spentCents = 0;
  std::int32_t incomeCents = 0;

  PELMORA_RECORD(TrendPoint, month, spentCents, incomeCents)
};

// One month as the server sums it up. The net is the server's figure; it is never recomputed here.
struct BudgetSummary {
  BudgetSummary() = default;
  BudgetSummary(std::string month, std::int32_t spentCents, std::int32_t incomeCents, std::int32_t netCents,
                std::vector<CategorySpend> byCategory, std::vector<TrendPoint> trend)
      : month(std::move(month)),
        spentCents(spentCents),
        incomeCents(incomeCents),
        netCents(netCents),
        byCategory(std::move(byCategory)),
        trend(std::move(trend)) {}

  std::string month;
  std::int32_t spentCents = 0;
  std::int32_t incomeCents = 0;
  std::int32_t netCents = 0;
  std::vector<CategorySpend> byCategory;
  std::vector<TrendPoint> trend;

  PELMORA_RECORD(BudgetSummary, month, spentCents, incomeCents, netCents, byCategory, trend)
};

}  // namespace pelmora
