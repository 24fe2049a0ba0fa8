#pragma once

#include "platform/json/JsonReader.h"
#include "services/budget/BudgetSummary.h"
#include "services/values/Record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

struct CategorySpendDto {
  std::string category;
  std::int32_t spentCents = 0;

  static CategorySpendDto fromJson(const JsonReader& json);
  CategorySpend toDomain() const;

  PELMORA_RECORD(CategorySpendDto, category, spentCents)
};

struct TrendPointDto {
  std::string month;
  std::int32_t spentCents = 0;
  std::int32_t incomeCents = 0;

  static TrendPointDto fromJson(const JsonReader& json);
  TrendPoint toDomain() const;

  PELMORA_RECORD(TrendPointDto, month, spentCents, incomeCents)
};

// Holds the server's figures as sent, including the net, before they are converted to
// `BudgetSummary`.
struct BudgetSummaryDto {
  std::string month;
  std::int32_t spentCents = 0;
  std::int32_t incomeCents = 0;
  std::int32_t netCents = 0;
  std::vector<CategorySpendDto> byCategory;
  std::vector<TrendPointDto> trend;

  static BudgetSummaryDto fromJson(const JsonReader& json);
  BudgetSummary toDomain() const;

  PELMORA_RECORD(BudgetSummaryDto, month, spentCents, incomeCents, netCents, byCategory, trend)
};

}  // namespace pelmora
