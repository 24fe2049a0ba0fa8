/*
 * Fakes for the budget tab's tests. The views record what they render, and the budget view also
 * logs showing and hiding the add-transaction form into the shared call log. The factories keep
 * every view they made, and the dependency returns what it was given. Builders write the JSON the
 * remote service sends and script the answers of the scripted transport. The budget view factory
 * hands out a single form factory for every form, so tests reach a form's view through its forms
 * member.
 */
#pragma once

#include "features/planner/budget/BudgetBuilder.h"
#include "tests/features/planner/PlannerTestSupport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

class FakeAddTransactionView final : public WeakDelegateView<AddTransactionView, AddTransactionViewDelegate> {
 public:
  // Records each render; the base keeps the delegate weakly.
  void renderAddTransaction(const AddTransactionViewModel& viewModel) override { renders.record(viewModel); }
  Renders<AddTransactionViewModel> renders;
};

using FakeAddTransactionViewFactory =
    RecordingFactory<AddTransactionViewFactory, AddTransactionView, FakeAddTransactionView>;

// Logs showing and hiding the form into the shared call log.
class FakeBudgetView final : public WeakDelegateView<BudgetView, BudgetViewDelegate> {
 public:
  explicit FakeBudgetView(CallLog log) : log_(std::move(log)) {}

  void renderBudget(const BudgetViewModel& viewModel) override { renders.record(viewModel); }
  // Keeps the form's controllable and logs the call; hideAddTransaction only logs, leaving shown
  // as it was.
  void showAddTransaction(std::shared_ptr<AddTransactionViewControllable> child) override {
    shown = std::move(child);
    log_->push_back("showAddTransaction");
  }
  void hideAddTransaction() override { log_->push_back("hideAddTransaction"); }

  Renders<BudgetViewModel> renders;
  std::shared_ptr<AddTransactionViewControllable> shown;

 private:
  CallLog log_;
};

// Each budget view it makes shares the factory's log, so view calls and listener calls land in one
// order.
class FakeBudgetViewFactory final : public BudgetViewFactory {
 public:
  explicit FakeBudgetViewFactory(CallLog log) : log_(std::move(log)) {}

  std::shared_ptr<BudgetView> create() override {
    views.push_back(std::make_shared<FakeBudgetView>(log_));
    return views.back();
  }
  std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() override { return forms; }

  std::vector<std::shared_ptr<FakeBudgetView>> views;
  // The same form factory is returned for every form the tab opens; its views list is how a test
  // finds a form's delegate.
  std::shared_ptr<FakeAddTransactionViewFactory> forms = std::make_shared<FakeAddTransactionViewFactory>();

 private:
  CallLog log_;
};

class FakeBudgetDependency final : public BudgetDependency {
 public:
  // The clock defaults to the system clock; the loopback test passes none and so runs on real
  // time.
  FakeBudgetDependency(std::shared_ptr<BudgetViewFactory> factory, std::shared_ptr<AuthenticatedApiClient> api,
                       std::shared_ptr<const Clock> clock = SystemClock::shared())
      : factory_(std::move(factory)), api_(std::move(api)), clock_(std::move(clock)) {}
  std::shared_ptr<BudgetViewFactory> budgetViewFactory() const override { return factory_; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api_; }
  std::shared_ptr<const Clock> clock() const override { return clock_; }

 private:
  std::shared_ptr<BudgetViewFactory> factory_;
  std::shared_ptr<AuthenticatedApiClient> api_;
  std::shared_ptr<const Clock> clock_;
};

class HostBudgetListener final : public BudgetListener {};

// "{"month":"2024-03",...}" as the remote service sends a summary.
inline std::string summaryJson(const std::string& month, std::int64_t spent = 0, std::int64_t income = 0,
                               std::int64_t net = 0, const std::string& byCategory = "[]",
                               const std::string& trend = "[]") {
  // The byCategory and trend texts are inserted as raw JSON, so callers pass arrays as text.
  // summaryJson("2024-03") gives zero totals and empty arrays.
  return "{\"month\":\"" + month + "\",\"spentCents\":" + std::to_string(spent) +
         ",\"incomeCents\":" + std::to_string(income) + ",\"netCents\":" + std::to_string(net) +
         ",\"byCategory\":" + byCategory + ",\"trend\":" + trend + "}";
}

inline std::string transactionJson(const std::string& id, std::int64_t amount, const std::string& type,
                                   const std::string& category, const std::optional<std::string>& merchant,
                                   const std::string& occurredOn) {
  std::string text = "{\"id\":\"" + id + "\",\"amountCents\":" + std::to_string(amount) + ",\"type\":\"" + type +
                     "\",\"category\":\"" + category + "\"";
  // An absent merchant leaves the key out entirely. For example, transactionJson("t1", 1234,
  // "expense", "Food", std::nullopt, "2024-03-05") has only id, amountCents, type, category and
  // occurredOn.
  if (merchant) text += ",\"merchant\":\"" + *merchant + "\"";
  return text + ",\"occurredOn\":\"" + occurredOn + "\"}";
}

// Answers one month's two requests, in whichever order they arrive.
inline void answerMonth(ScriptedTransport& transport, const std::string& summary,
                        const std::string& transactions = "[]") {
  // Both steps share this responder, which chooses the body by the URL rather than by arrival
  // order, since a month's two requests run side by side.
  auto responder = [summary, transactions](const HttpRequest& request) {
    bool isSummary = request.url.find("/budget/summary") != std::string::npos;
    return HttpResponse(200, {}, isSummary ? summary : transactions);
  };
  // respond returns the transport, so the two steps chain; each step answers one request.
  transport.respond(responder).respond(responder);
}

// Answers the first load, which asks for no month: the summary, the newest transactions of any
// month (`newest`), then the summary's month's own (`own`).
inline void answerFirstLoad(ScriptedTransport& transport, const std::string& summary, const std::string& newest = "[]",
                            const std::string& own = "[]") {
  answerMonth(transport, summary, newest);
  // The third step answers the follow-up request for the summary's own month, which comes after
  // both first requests.
  transport.respond(200, own);
}

}  // namespace pelmora::testing
