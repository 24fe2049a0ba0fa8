#include "server/api/Call.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"

#include <algorithm>
#include <limits>

namespace pelmora::server {

namespace {

constexpr int kTrendMonths = 6;
constexpr int kMaxListLimit = 1000;
constexpr std::int64_t kMaxAmountCents = std::numeric_limits<std::int32_t>::max();

TransactionRecord readTransaction(const RequestBody& body) {
  TransactionRecord transaction;
  transaction.amountCents = body.integer("amountCents");
  transaction.type = body.text("type");
  transaction.category = trim(body.text("category"));
  transaction.merchant = body.optionalText("merchant");
  transaction.occurredOn = body.text("occurredOn");
  transaction.note = body.optionalText("note");
  if (transaction.amountCents <= 0 || transaction.amountCents > kMaxAmountCents)
    throw Refusal(422, "Enter an amount greater than zero.");
  if (isBlank(transaction.type)) throw Refusal(422, "Say whether this is an expense or income.");
  if (transaction.category.empty()) throw Refusal(422, "Choose a category.");
  if (!parseDate(transaction.occurredOn)) throw Refusal(422, "Give the date like 2024-03-05.");
  return transaction;
}

std::string monthQuery(const Call& call, const std::string& fallback) {
  auto month = call.query("month");
  if (!month) return fallback;
  if (!isMonthKey(*month)) throw Refusal(422, "Give the month as year and month, like 2024-03.");
  return *month;
}

// No limit when the query has none.
int limitQuery(const Call& call) {
  auto text = call.query("limit");
  if (!text) return 0;
  int limit = allDigits(*text) && text->size() <= 4 ? std::stoi(*text) : 0;
  if (limit < 1 || limit > kMaxListLimit) throw Refusal(422, "The limit must be a whole number from 1 to 1000.");
  return limit;
}

}  // namespace

Reply HouseholdApi::budgetSummary(Call& call) {
  std::string month = monthQuery(call, dateText(localDate(call.store->now())).substr(0, 7));
  Json categories = Json::array();
  for (const CategorySpend& spend : call.store->spendingByCategory(call.householdId, month)) {
    categories.push_back({{"category", spend.category}, {"spentCents", clampedCents(spend.spentCents)}});
  }
  Json trend = Json::array();
  for (int back = kTrendMonths - 1; back >= 0; --back) {
    std::string trendMonth = shiftMonth(month, -back);
    MonthTotals totals = call.store->monthTotals(call.householdId, trendMonth);
    trend.push_back({{"month", trendMonth},
                     {"spentCents", clampedCents(totals.spentCents)},
                     {"incomeCents", clampedCents(totals.incomeCents)}});
  }
  MonthTotals totals = call.store->monthTotals(call.householdId, month);
  return jsonReply(200, {{"month", month},
                         {"spentCents", clampedCents(totals.spentCents)},
                         {"incomeCents", clampedCents(totals.incomeCents)},
                         {"netCents", clampedCents(totals.incomeCents - totals.spentCents)},
                         {"byCategory", categories},
                         {"trend", trend}});
}

Reply HouseholdApi::listTransactions(Call& call) {
  std::string month = monthQuery(call, "");
  int limit = limitQuery(call);
  return jsonListReply(call.store->transactions(call.householdId, month, limit));
}

Reply HouseholdApi::createTransaction(Call& call) {
  return jsonReply(201, toJson(call.store->addTransaction(call.householdId, readTransaction(call.body()))));
}

}  // namespace pelmora::server
