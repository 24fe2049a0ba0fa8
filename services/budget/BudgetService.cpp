/*
 * Wraps the three budget calls in cold flows that each send one authenticated request. Only 200
 * (or 201/200 for a create) is success; any other status goes to `failure` with a short context
 * text. Bodies are decoded into DTOs and converted to domain values.
 */
#include "services/budget/BudgetService.h"

#include "platform/json/JsonText.h"
#include "services/api/ApiRequest.h"
#include "services/budget/BudgetSummaryDto.h"
#include "services/api/ServiceError.h"
#include "services/budget/TransactionDto.h"
#include "services/api/UrlEncoding.h"

#include <string>
#include <utility>

namespace pelmora {

namespace {

using Api = std::shared_ptr<AuthenticatedApiClient>;

// Builds the query from the optional parts, e.g. month "2024-03" and limit 50 give
// "/transactions?month=2024-03&limit=50", and a limit alone gives "/transactions?limit=50".
std::string transactionsPath(const std::optional<std::string>& month, const std::optional<std::int32_t>& limit) {
  std::string path = "/transactions";
  // The first parameter present takes '?' and any later one '&', so either may be missing.
  char separator = '?';
  if (month) {
    path += separator + std::string("month=") + encodeQueryValue(*month);
    separator = '&';
  }
  if (limit) path += separator + std::string("limit=") + encodeQueryValue(std::to_string(*limit));
  return path;
}

Task<BudgetSummary> loadSummary(Api api, std::optional<std::string> month) {
  std::string path = "/budget/summary";
  // Without a month no query is sent and the server picks the month.
  if (month) path += "?month=" + encodeQueryValue(*month);
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, path);
  if (response.status != 200) throw failure(*api, response, "Couldn't load your budget");
  co_return readJson<BudgetSummaryDto>(response.body).toDomain();
}

Task<std::vector<Transaction>> loadTransactions(Api api, std::optional<std::string> month,
                                                std::optional<std::int32_t> limit) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, transactionsPath(month, limit));
  if (response.status != 200) throw failure(*api, response, "Couldn't load transactions");
  std::vector<Transaction> transactions;
  // Transactions keep the order in which the server listed them.
  for (const TransactionDto& dto : readJson<std::vector<TransactionDto>>(response.body)) {
    transactions.push_back(dto.toDomain());
  }
  co_return transactions;
}

Task<Transaction> createTransaction(Api api, NewTransaction transaction) {
  std::string body = writeJson(CreateTransactionDto::from(transaction));
  HttpResponse response = co_await sendTo(api, HttpMethod::Post, "/transactions", std::move(body));
  // Both 201 and 200 are accepted as a stored transaction.
  if (response.status != 201 && response.status != 200) throw failure(*api, response, "Couldn't save the transaction");
  co_return readJson<TransactionDto>(response.body).toDomain();
}

}  // namespace

BudgetService::BudgetService(std::shared_ptr<AuthenticatedApiClient> api) : api_(std::move(api)) {}

Flow<BudgetSummary> BudgetService::summary(std::optional<std::string> month) {
  return Flow<BudgetSummary>::fromTask([api = api_, month] { return loadSummary(api, month); });
}

Flow<std::vector<Transaction>> BudgetService::transactions(std::optional<std::string> month,
                                                           std::optional<std::int32_t> limit) {
  return Flow<std::vector<Transaction>>::fromTask(
      [api = api_, month, limit] { return loadTransactions(api, month, limit); });
}

Flow<Transaction> BudgetService::create(NewTransaction transaction) {
  // The transaction is copied into the lambda, so every collection posts the same values.
  return Flow<Transaction>::fromTask([api = api_, transaction] { return createTransaction(api, transaction); });
}

}  // namespace pelmora
