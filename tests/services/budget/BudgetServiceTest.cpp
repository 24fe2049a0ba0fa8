/*
 * Exercises BudgetService's summary, transactions and create streams against a scripted
 * FakeApiClient. Each test queues answers, takes the first value of a stream with runMain, and
 * checks the decoded records or the failure. It also checks the recorded method, URL and body.
 * Coverage includes query encoding, cold flows, field mapping at the int32 limit, strict decoding
 * that throws JsonError, optional fields on read and write, and the refusal text for each
 * operation.
 */
#include "services/budget/BudgetService.h"

#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "services/api/ServiceError.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FakeApiClient;
using testing::runMain;

// netCents is the lowest int32 value, so the edge of the range must decode. The unknown "extra"
// key must be ignored.
constexpr const char* kSummaryBody =
    R"({"month":"2024-03","spentCents":12000,"incomeCents":50000,"netCents":-2147483648,)"
    R"("byCategory":[{"category":"Food","spentCents":9000},{"category":"Rent","spentCents":3000}],)"
    R"("trend":[{"month":"2024-02","spentCents":1,"incomeCents":2}],"extra":{"a":1}})";
constexpr const char* kTransactionBody =
    R"({"id":"t-1","amountCents":1234,"type":"expense","category":"Food","merchant":"Deli","occurredOn":"2024-03-05","note":null})";

class BudgetServiceTest : public ::testing::Test {
 protected:
  // Returns the index-th recorded request; requests accumulate across a test.
  HttpRequest sent(std::size_t index = 0) { return api.transport().request(index); }

  FakeApiClient api;
  BudgetService service{api};
};

TEST_F(BudgetServiceTest, QueriesCarryOnlyTheGivenValuesEncoded) {
  // An absent month leaves the parameter out, while an empty month still writes "month=". Reserved
  // characters are percent-encoded: & becomes %26, = becomes %3D and # becomes %23.
  std::vector<std::pair<std::optional<std::string>, std::string>> summaries = {
      {std::nullopt, "/budget/summary"},
      {"2024-03", "/budget/summary?month=2024-03"},
      {"", "/budget/summary?month="},
      {"2024-03&x=1#", "/budget/summary?month=2024-03%26x%3D1%23"},
  };
  for (const auto& [month, path] : summaries) {
    api.transport().respond(200, kSummaryBody);
    runMain(service.summary(month).first());
    // requestCount() - 1 picks the request just sent, since earlier rounds stay recorded.
    EXPECT_EQ(sent(api.transport().requestCount() - 1).url, api.url(path));
  }
  // When both are given, month comes before limit.
  std::vector<std::tuple<std::optional<std::string>, std::optional<std::int32_t>, std::string>> lists = {
      {std::nullopt, std::nullopt, "/transactions"},
      {std::nullopt, 25, "/transactions?limit=25"},
      {"2024-03", 25, "/transactions?month=2024-03&limit=25"},
      {"2024-03", std::nullopt, "/transactions?month=2024-03"},
  };
  for (const auto& [month, limit, path] : lists) {
    api.transport().respond(200, "[]");
    EXPECT_TRUE(runMain(service.transactions(month, limit).first()).empty());
    HttpRequest request = sent(api.transport().requestCount() - 1);
    EXPECT_EQ(request.method, HttpMethod::Get);
    EXPECT_EQ(request.url, api.url(path));
    // GET requests carry no body at all.
    EXPECT_FALSE(request.body);
  }
}

TEST_F(BudgetServiceTest, FlowsAreColdAndSendOncePerCollection) {
  // Creating the flow sends nothing; each first() sends its own request.
  Flow<BudgetSummary> flow = service.summary("2024-03");
  EXPECT_EQ(api.transport().requestCount(), 0u);
  api.transport().respond(200, kSummaryBody).respond(200, kSummaryBody);
  runMain(flow.first());
  runMain(flow.first());
  EXPECT_EQ(api.transport().requestCount(), 2u);
}

TEST_F(BudgetServiceTest, SummaryMapsEveryFieldInTheServersOrder) {
  api.transport().respond(200, kSummaryBody);
  BudgetSummary summary = runMain(service.summary(std::nullopt).first());
  // Categories and trend keep the server's order.
  EXPECT_EQ(summary, BudgetSummary("2024-03", 12000, 50000, std::numeric_limits<std::int32_t>::min(),
                                   {{"Food", 9000}, {"Rent", 3000}}, {{"2024-02", 1, 2}}));

  api.transport().respond(
      200, R"({"month":"2024-04","spentCents":0,"incomeCents":0,"netCents":0,"byCategory":[],"trend":[]})");
  BudgetSummary empty = runMain(service.summary(std::nullopt).first());
  EXPECT_TRUE(empty.byCategory.empty());
  EXPECT_TRUE(empty.trend.empty());
}

TEST_F(BudgetServiceTest, UnreadableAnswersFailWithTheReadersError) {
  // Each body fails a different way. The first lacks trend, the second has 2147483648 (one past
  // the int32 maximum), the third a fraction, and the fourth a null where a number is required.
  std::vector<std::string> bodies = {
      R"({"month":"2024-03","spentCents":1,"incomeCents":1,"netCents":1,"byCategory":[]})",
      R"({"month":"2024-03","spentCents":2147483648,"incomeCents":1,"netCents":1,"byCategory":[],"trend":[]})",
      R"({"month":"2024-03","spentCents":1.5,"incomeCents":1,"netCents":1,"byCategory":[],"trend":[]})",
      R"({"month":"2024-03","spentCents":null,"incomeCents":1,"netCents":1,"byCategory":[],"trend":[]})",
  };
  for (const std::string& body : bodies) {
    api.transport().respond(200, body);
    EXPECT_THROW(runMain(service.summary(std::nullopt).first()), JsonError) << body;
  }
  // An amount sent as a string is rejected, not converted.
  api.transport().respond(200, R"([{"id":"t-1","amountCents":"12","type":"expense","category":"F","occurredOn":"d"}])");
  EXPECT_THROW(runMain(service.transactions(std::nullopt, std::nullopt).first()), JsonError);
  // A transport failure surfaces as HttpError, not JsonError.
  api.transport().failTransport();
  EXPECT_THROW(runMain(service.transactions(std::nullopt, std::nullopt).first()), HttpError);
}

TEST_F(BudgetServiceTest, TransactionsReadAbsentAndNullOptionalsAsNothing) {
  // t-2 lacks merchant and note and adds an unknown key; t-1 has a null note. Both absent and null
  // read as nullopt.
  api.transport().respond(
      200, R"([{"id":"t-2","amountCents":5,"type":"income","category":"Pay","occurredOn":"2024-03-01","new":1},)" +
               std::string(kTransactionBody) + "]");
  std::vector<Transaction> list = runMain(service.transactions("2024-03", 25).first());
  // Transaction fields run id, amount, type, category, merchant, occurredOn, note.
  EXPECT_EQ(list, (std::vector<Transaction>{{"t-2", 5, "income", "Pay", std::nullopt, "2024-03-01", std::nullopt},
                                            {"t-1", 1234, "expense", "Food", "Deli", "2024-03-05", std::nullopt}}));
}

TEST_F(BudgetServiceTest, CreateLeavesOutAbsentOptionalsAndKeepsKeyOrder) {
  // Create accepts both 201 and 200.
  api.transport().respond(201, kTransactionBody).respond(200, kTransactionBody);
  Transaction created = runMain(
      service.create(NewTransaction(1234, "expense", "Food", std::nullopt, "2024-03-05", std::nullopt)).first());
  runMain(service.create(NewTransaction(7, "income", "Pay", "Acme", "2024-03-06", "bonus")).first());

  EXPECT_EQ(created, Transaction("t-1", 1234, "expense", "Food", "Deli", "2024-03-05", std::nullopt));
  EXPECT_EQ(sent(0).method, HttpMethod::Post);
  EXPECT_EQ(sent(0).url, api.url("/transactions"));
  // Absent optionals are left out rather than written as null.
  EXPECT_EQ(sent(0).body, R"({"amountCents":1234,"type":"expense","category":"Food","occurredOn":"2024-03-05"})");
  // When present, merchant sits between category and occurredOn, and note comes last.
  EXPECT_EQ(
      sent(1).body,
      R"({"amountCents":7,"type":"income","category":"Pay","merchant":"Acme","occurredOn":"2024-03-06","note":"bonus"})");
}

TEST_F(BudgetServiceTest, RefusedStatusesGiveTheTextToShow) {
  NewTransaction draft(1, "expense", "Food", std::nullopt, "2024-03-05", std::nullopt);
  struct Case {
    int status;
    std::string summary, transactions, create;
  };
  // Summary and transactions accept only 200, so 201 fails for them. Create accepts 201, which is
  // why its column reads "no failure". 401 and 422 share one text across all three operations.
  std::vector<Case> cases = {
      {201, "Couldn't load your budget (201).", "Couldn't load transactions (201).", "no failure"},
      {404, "Couldn't load your budget (404).", "Couldn't load transactions (404).",
       "Couldn't save the transaction (404)."},
      {400, "Couldn't load your budget (400).", "Couldn't load transactions (400).",
       "Couldn't save the transaction (400)."},
      {401, "Your session expired. Please sign in again.", "Your session expired. Please sign in again.",
       "Your session expired. Please sign in again."},
      {422, "Please check the details and try again.", "Please check the details and try again.",
       "Please check the details and try again."},
  };
  for (const Case& c : cases) {
    // Three answers per round are consumed in call order: summary, transactions, create.
    api.transport().respond(c.status, kSummaryBody).respond(c.status, "[]").respond(c.status, kTransactionBody);
    EXPECT_EQ(failureOf(service.summary(std::nullopt)), c.summary);
    EXPECT_EQ(failureOf(service.transactions(std::nullopt, std::nullopt)), c.transactions);
    EXPECT_EQ(failureOf(service.create(draft)), c.create);
  }
}

}  // namespace
}  // namespace pelmora
