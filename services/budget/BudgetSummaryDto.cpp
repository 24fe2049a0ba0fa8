/*
 * Reads the budget summary from JSON into DTOs, then copies them into domain values. Every field
 * is read with `required`. The nested category and trend lists are turned into domain vectors
 * element by element.
 */
#include "services/budget/BudgetSummaryDto.h"

namespace pelmora {

namespace {

template <class Dto>
auto mapAll(const std::vector<Dto>& dtos) {
  std::vector<decltype(dtos.front().toDomain())> values;
  // Reserving the final size up front means pushes never reallocate.
  values.reserve(dtos.size());
  for (const Dto& dto : dtos) values.push_back(dto.toDomain());
  return values;
}

}  // namespace

CategorySpendDto CategorySpendDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("category"), json.required<std::int32_t>("spentCents")};
}

CategorySpend CategorySpendDto::toDomain() const { return CategorySpend(category, spentCents); }

TrendPointDto TrendPointDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("month"), json.required<std::int32_t>("spentCents"),
          json.required<std::int32_t>("incomeCents")};
}

TrendPoint TrendPointDto::toDomain() const { return TrendPoint(month, spentCents, incomeCents); }

BudgetSummaryDto BudgetSummaryDto::fromJson(const JsonReader& json) {
  BudgetSummaryDto dto;
  dto.month = json.required<std::string>("month");
  dto.spentCents = json.required<std::int32_t>("spentCents");
  dto.incomeCents = json.required<std::int32_t>("incomeCents");
  dto.netCents = json.required<std::int32_t>("netCents");
  dto.byCategory = json.required<std::vector<CategorySpendDto>>("byCategory");
  dto.trend = json.required<std::vector<TrendPointDto>>("trend");
  return dto;
}

BudgetSummary BudgetSummaryDto::toDomain() const {
  // Category and trend entries keep the server's order.
  return BudgetSummary(month, spentCents, incomeCents, netCents, mapAll(byCategory), mapAll(trend));
}

}  // namespace pelmora
