#pragma once

#include "features/planner/budget/BudgetContracts.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// Shows one month of the household budget, steps between months and opens the add-transaction form.
class BudgetInteractor final : public PresentableInteractor<BudgetPresentable, BudgetListener>,
                               public BudgetInteractable,
                               public BudgetPresentableListener {
 public:
  // Transactions asked for with every load.
  static constexpr std::int32_t kPageSize = 25;

  BudgetInteractor(std::shared_ptr<BudgetPresentable> presenter, std::shared_ptr<BudgetServiceInterface> budgetService);

  std::shared_ptr<BudgetRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<BudgetRouting> router) override { router_ = std::move(router); }

  void previousMonth() override;
  void nextMonth() override;
  void selectMonth(const std::string& month) override;
  void openAddTransaction() override;
  void closeAddTransaction() override;

  void didAddTransaction(std::shared_ptr<AddTransactionInteractable> child) override;
  void didCancelAddTransaction(std::shared_ptr<AddTransactionInteractable> child) override;

  void popToRoot() override;

 protected:
  void didBecomeActive() override;

 private:
  // Without a month the service picks one. Loads run side by side; only the last one asked for
  // is shown.
  void load(std::optional<std::string> month);
  Task<void> loadMonth(std::uint64_t load, std::optional<std::string> month);
  void routeAwayFromForm();

  std::shared_ptr<BudgetServiceInterface> budgetService_;
  std::weak_ptr<BudgetRouting> router_;
  // The month of the last summary that arrived; nothing until a load succeeds.
  std::optional<std::string> currentMonth_;
  // The month the newest load asked for, where steps count from; back to the shown month when that
  // load fails.
  std::optional<std::string> askedMonth_;
  // Numbers the loads, so that only the newest one renders.
  std::uint64_t latestLoad_ = 0;
};

}  // namespace pelmora
