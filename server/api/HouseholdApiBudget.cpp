/*
 * Budget routes: a month's summary, a list of transactions and adding one. readTransaction checks
 * a new transaction's body, and monthQuery and limitQuery check the query. budgetSummary builds
 * its answer from the store's per-category and per-month totals, for the asked month or the
 * current local one. createTransaction refuses a transaction when the table has no room or when
 * the month's total would pass kMaxCents, before the store adds it.
 */
#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/Cents.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/WireDates.h"
#include "server/api/WireText.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pelmora::server {

namespace {

// The summary's trend covers this many months, ending with the month shown.
constexpr int kTrendMonths = 6;
constexpr int kMaxListLimit = 1000;
// Amounts and every total of them travel as 32-bit numbers, which the app reads no larger.
constexpr std::int64_t kMaxCents = std::numeric_limits<std::int32_t>::max();
constexpr const char* kMaxCentsText = "$21,474,836.47";
constexpr std::string_view kExpense = "expense";
constexpr std::string_view kIncome = "income";

// A field that is absent stays absent; one that is present must fit `limit`, the same as a
// required field.
std::optional<std::string> optionalBounded(const RequestBody& body, const char* key, std::size_t limit,
                                           std::string_view field) {
  auto text = body.optionalText(key);
  if (text) text = boundedText(std::move(*text), limit, field);
  return text;
}

// Every text is read and bounded before the values are judged, so an oversized field is refused
// before any other check runs.
TransactionRecord readTransaction(const RequestBody& body) {
  TransactionRecord transaction;
  transaction.amountCents = body.integer("amountCents");
  transaction.type = body.text("type");
  transaction.category = boundedText(trim(body.text("category")), bounds::kTransactionCategory, "category");
  transaction.merchant = optionalBounded(body, "merchant", bounds::kTransactionMerchant, "merchant");
  transaction.occurredOn = body.text("occurredOn");
  transaction.note = optionalBounded(body, "note", bounds::kTransactionNote, "note");
  if (transaction.amountCents <= 0) throw Refusal(422, "Enter an amount greater than zero.");
  if (transaction.amountCents > kMaxCents)
    throw Refusal(422, std::string("Enter an amount of at most ") + kMaxCentsText + ".");
  // Totals count anything but an expense as income, so a type the app never sends would be summed
  // as money received.
  if (transaction.type != kExpense && transaction.type != kIncome)
    throw Refusal(422, "The type must be \"expense\" or \"income\".");
  if (transaction.category.empty()) throw Refusal(422, "Choose a category.");
  // The date is checked here, so later code can take its first seven characters as the month key.
  if (!parseDate(transaction.occurredOn)) throw Refusal(422, "Give the date like 2024-03-05.");
  return transaction;
}

// A month that is given must have the year-and-month form; an absent one gives `fallback`.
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
  // Only up to four digits are passed to stoi, so it cannot overflow; any other text becomes 0 and
  // is refused below. For example, "25" gives 25, while "10000" and "2x" are both refused.
  int limit = allDigits(*text) && text->size() <= 4 ? std::stoi(*text) : 0;
  if (limit < 1 || limit > kMaxListLimit) throw Refusal(422, "The limit must be a whole number from 1 to 1000.");
  return limit;
}

}  // namespace

Reply HouseholdApi::budgetSummary(Call& call) {
  // The default is the current local month: a date "2024-03-05" gives "2024-03".
  std::string month = monthQuery(call, dateText(localDate(call.store->now())).substr(0, 7));
  Json categories = Json::array();
  for (const CategorySpend& spend : call.store->spendingByCategory(call.householdId, month)) {
    categories.push_back({{"category", spend.category}, {"spentCents", clampedCents(spend.spentCents)}});
  }
  Json trend = Json::array();
  // With `back` going from 5 to 0, month "2024-03" gives a trend from 2023-10 to 2024-03, oldest
  // first.
  for (int back = kTrendMonths - 1; back >= 0; --back) {
    std::string trendMonth = shiftMonth(month, -back);
    MonthTotals totals = call.store->monthTotals(call.householdId, trendMonth);
    trend.push_back({{"month", trendMonth},
                     {"spentCents", clampedCents(totals.spentCents)},
                     {"incomeCents", clampedCents(totals.incomeCents)}});
  }
  MonthTotals totals = call.store->monthTotals(call.householdId, month);
  // The net is computed from the 64-bit totals before it is passed to clampedCents.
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
  JsonListAnswer answer;
  call.store->transactions(call.householdId, month, limit, answer.adder<TransactionRecord>());
  return std::move(answer).reply();
}

// Totals are summed in 64 bits; one that would pass what the app can read is refused here, rather
// than shown cut short.
Reply HouseholdApi::createTransaction(Call& call) {
  TransactionRecord transaction = readTransaction(call.body());
  requireRoom(call.store->rowCount(HouseholdRows::Transactions, call.householdId), bounds::kTransactions,
              "transactions", "");
  // The month's existing totals for the transaction's own type decide whether it still fits.
  MonthTotals totals = call.store->monthTotals(call.householdId, transaction.occurredOn.substr(0, 7));
  const bool expense = transaction.type == kExpense;
  // For example, spending of 2,147,000,000 cents plus an expense of 500,000 gives 2,147,500,000,
  // which is past kMaxCents, so it is refused.
  if ((expense ? totals.spentCents : totals.incomeCents) + transaction.amountCents > kMaxCents) {
    throw Refusal(422, std::string("This would take the month's ") + (expense ? "spending" : "income") + " past " +
                           kMaxCentsText + ", more than the budget can show.");
  }
  return jsonReply(201, toJson(call.store->addTransaction(call.householdId, std::move(transaction))));
}

}  // namespace pelmora::server
